#include "kit/Sandbox.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const Sandbox sandbox(argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
