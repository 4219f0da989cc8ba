#pragma once

#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

/// Opens a chooser over the widget's window in which several folders can be picked, and returns at once.
/// `onChosen` is not called when the user cancels.
QFileDialog *chooseFolders(QWidget *parent, const QString &title, const QString &acceptTitle,
                           std::function<void(const QStringList &)> onChosen);
