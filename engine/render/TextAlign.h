#pragma once
// Where a block of text sits inside its rectangle.
namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

} // namespace engine
