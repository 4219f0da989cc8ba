#include "kit/Sandbox.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    const Sandbox sandbox(argc, argv);
    const QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
