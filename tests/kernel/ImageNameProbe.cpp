// Prints the name of the first image of its own team: what the image tests expect to be the
// program's real path however it was started.
#include "platform/kernel/Errors.h"
#include "platform/kernel/Image.h"

#include <cstdio>

int main()
{
    int32 cookie = 0;
    image_info info;
    if (get_next_image_info(0, &cookie, &info) != B_OK || info.type != B_APP_IMAGE)
        return 1;
    std::printf("%s\n", info.name);
    return 0;
}
