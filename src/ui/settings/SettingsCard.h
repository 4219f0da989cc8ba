#pragma once

#include "ui/common/Layout.h"
#include "ui/common/Menu.h"
#include "ui/common/TextStyle.h"

class Button;
class Label;

/// A heading, and under it the rows on a card with lines between them.
Stack settingsCard(const QString &title, const QList<Stack> &rows);
/// The label takes the width that the controls leave.
Stack settingsRow(const StackItem &label, const QList<StackItem> &controls);
Stack safetyRow(const QString &rule);

Label *rowLabel(const QString &text = {});
Label *helpLine(const QString &text = {});
Stack withHelp(Label *label, Label *help);
/// Folders on one line, cut in the middle when they are many.
Label *foldersLabel();
Button *rowButton(const QString &title, Action action);
/// A borderless menu, whose title is to be the current value. `name` is what a screen reader calls it.
Button *valueMenu(const QString &name, const TextStyle &style, const MenuItems &items);
