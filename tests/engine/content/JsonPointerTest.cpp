#include <gtest/gtest.h>

#include "engine/content/JsonPointer.h"

namespace {

using engine::JsonPointer;

TEST(JsonPointer, KeysAreEscapedAndIndicesAppended) {
    EXPECT_EQ(JsonPointer::Append("", "template"), "/template");
    EXPECT_EQ(JsonPointer::Append("/template", "components"), "/template/components");
    EXPECT_EQ(JsonPointer::Append("/template/components", size_t{3}), "/template/components/3");
    // '~' and '/' inside a key are the two characters a pointer escapes, '~' first.
    EXPECT_EQ(JsonPointer::Append("/fields", "a/b"), "/fields/a~1b");
    EXPECT_EQ(JsonPointer::Append("/fields", "~1"), "/fields/~01");
    EXPECT_EQ(JsonPointer::Append("/fields/a~1b", "x"), "/fields/a~1b/x"); // an escaped base stays as it was
    EXPECT_EQ(JsonPointer::Append("", ""), "/");
}

} // namespace
