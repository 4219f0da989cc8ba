#include "app/DesktopStart.h"

int main(int, char **argv)
{
    return runDesktop(argv[0]);
}
