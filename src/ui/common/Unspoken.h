#pragma once

class QWidget;

/// Leaves the widget, and all that lies inside it, out of what assistive technology reads: for a picture of facts
/// that are spoken elsewhere, which would only be read twice.
void hideFromAccessibility(QWidget *widget);

/// Whether `hideFromAccessibility` was called for it.
bool isHiddenFromAccessibility(const QWidget *widget);
