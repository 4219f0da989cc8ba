#include "kit/Sandbox.h"
#include "ui/common/Theme.h"

#include <QApplication>

int main(int argc, char **argv)
{
    const Sandbox sandbox(argc, argv);
    const QApplication application(argc, argv);
    applyTheme();
    return RUN_ALL_TESTS();
}
