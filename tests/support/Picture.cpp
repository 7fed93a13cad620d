/*
 * Decodes an image file with stb_image into a Picture's packed RGB bytes.
 */
#include "tests/support/Picture.h"

#include <stb/stb_image.h>

namespace hoophop::test {

Picture LoadPicture(const std::filesystem::path& png) {
    Picture p;
    int n = 0;
    // The final 3 forces three channels; n receives the file's own count.
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &n, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

} // namespace hoophop::test
