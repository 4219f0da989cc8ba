#include "ui/common/FolderChooser.h"

#include "base/Literals.h"
#include "ui/common/Symbols.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>

namespace {

class FolderIcons : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType) const override { return m_folder; }
    QIcon icon(const QFileInfo &) const override { return m_folder; }

private:
    // Made beforehand, because the chooser asks from a thread of its own.
    QIcon m_folder = symbolIcon(u"folder"_s, DS::accentText);
};

/// The icons come first, so that they outlive the dialog that uses them.
class FolderDialog : private FolderIcons, public QFileDialog
{
public:
    explicit FolderDialog(QWidget *parent) : QFileDialog(parent)
    {
        // The desktops' own choosers take one folder only.
        QFileDialog::setOptions(DontUseNativeDialog | ShowDirsOnly | ReadOnly);
        setFileMode(Directory);
        setViewMode(List);
        setIconProvider(this);
        for (const QString &name : {u"listView"_s, u"treeView"_s}) {
            if (auto *view = findChild<QAbstractItemView *>(name))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        }
        for (const QString &name : {u"fileTypeLabel"_s, u"fileTypeCombo"_s, u"newFolderButton"_s}) {
            if (auto *needless = findChild<QWidget *>(name))
                needless->hide();
        }
        auto *buttons = findChild<QDialogButtonBox *>();
        if (auto *grid = qobject_cast<QGridLayout *>(layout()); grid && buttons) {
            buttons->setOrientation(Qt::Horizontal);
            grid->removeWidget(buttons);
            grid->addWidget(buttons, grid->rowCount(), 0, 1, -1);
        }
        if (auto *places = findChild<QWidget *>(u"sidebar"_s))
            places->setMinimumWidth(150);
        setSizeGripEnabled(false);
    }
};

} // namespace

QFileDialog *chooseFolders(QWidget *parent, const QString &title, const QString &acceptTitle,
                           std::function<void(const QStringList &)> onChosen, ChooserWaits waits)
{
    QFileDialog *dialog = new FolderDialog(parent->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setLabelText(QFileDialog::Accept, acceptTitle);
    dialog->setDirectory(QDir::homePath());
    dialog->resize(720, 460);
    QObject::connect(dialog, &QFileDialog::filesSelected, parent, std::move(onChosen));
    if (waits == ChooserWaits::wholeApplication) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    } else {
        dialog->open();
    }
    return dialog;
}

bool raiseChooserThatHoldsTheApplication()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal->windowModality() != Qt::ApplicationModal)
        return false;
    modal->raise();
    modal->activateWindow();
    return true;
}
