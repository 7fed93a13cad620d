#pragma once
// An operation that meets a missing reference, an empty lookup or an index out of range fails by
// throwing one of these. The engine catches them at every dispatch boundary (lifecycle calls,
// sequence resumptions, contact callbacks, button clicks), logs them and goes on with the frame.
#include <stdexcept>
#include <string>

namespace engine {

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference that was never set, or whose target has been destroyed.
class MissingReference : public Failure {
public:
    using Failure::Failure;
};

// An optional lookup that found nothing was unwrapped.
class EmptyOptional : public Failure {
public:
    using Failure::Failure;
};

class IndexOutOfRange : public Failure {
public:
    IndexOutOfRange(size_t index, size_t count)
        : Failure("index " + std::to_string(index) + " out of range (count " + std::to_string(count) + ")") {}
};

// An argument outside the values an operation accepts; names the argument.
class ArgumentOutOfRange : public Failure {
public:
    explicit ArgumentOutOfRange(const std::string& argument) : Failure("argument out of range: " + argument) {}
};

class Component;

// What was running when a failure was caught: "Player.OnUpdate on 'Player'".
std::string DescribeCall(const Component& c, const char* phase);

// Logs the failure being handled (call it inside a catch block), named after the call.
void LogCaught(const Component* c, const char* phase);

// Runs fn and logs a failure instead of letting it through: every dispatch boundary uses it.
// The component, when there is one, names the call in the error log. Inline, so the call takes
// no wrapper and allocates nothing whatever fn captures.
template <class F>
void Guard(const Component* c, const char* phase, F&& fn) {
    try {
        fn();
    } catch (...) {
        LogCaught(c, phase);
    }
}

} // namespace engine
