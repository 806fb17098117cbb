// The windows at 200 %.
#include "HiDpiSupport.h"

int main(int argc, char** argv)
{
    return brevak::test::RunHiDpiChecks(argc, argv, "2");
}
