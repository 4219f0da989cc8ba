// The yardstick for memory: an empty Qt window of the main window's size. It says "painted" once it has been drawn,
// and then waits to be ended.
#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!std::exchange(m_hasPainted, true))
            std::fprintf(stderr, "painted\n");
    }

private:
    bool m_hasPainted = false;
};

} // namespace

int main(int argc, char **argv)
{
    const QApplication application(argc, argv);
    Window window;
    window.resize(1280, 820);
    window.show();
    return QApplication::exec();
}
