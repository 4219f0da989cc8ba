#pragma once

#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

/// Whom the chooser keeps waiting while it is open.
enum class ChooserWaits { itsWindow, wholeApplication };

/// Opens a chooser over the widget's window in which several folders can be picked, and returns at once.
/// `onChosen` is not called when the user cancels.
QFileDialog *chooseFolders(QWidget *parent, const QString &title, const QString &acceptTitle,
                           std::function<void(const QStringList &)> onChosen,
                           ChooserWaits waits = ChooserWaits::itsWindow);

/// Brings forward a chooser that keeps the whole application waiting. False when none is open, and the caller may
/// open its own window.
bool raiseChooserThatHoldsTheApplication();
