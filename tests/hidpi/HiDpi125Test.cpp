// The windows at 125 %.
#include "HiDpiSupport.h"

int main(int argc, char** argv)
{
    return brevak::test::RunHiDpiChecks(argc, argv, "1.25");
}
