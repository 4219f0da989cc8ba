#pragma once

#include "app/SidebarModel.h"
#include "ui/common/Control.h"

/// A section or a project in the sidebar. The list behind it draws the selection.
class SidebarRow : public Control
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;

    struct Metrics {
        int height = 0;
        qreal titleSize = 0;
    };
    static constexpr Metrics regular{.height = 28, .titleSize = 13};
    static constexpr Metrics compact{.height = 26, .titleSize = 12.5};

    using Select = std::function<void(const SidebarRowModel &)>;

    SidebarRow(const Metrics &metrics, const Select &select);

    void display(const SidebarRowModel &model);

protected:
    void paint(QPainter &painter) override;
    void nextCheckState() override {}

private:
    QColor ink(qreal resting, qreal hovered, qreal selected) const;
    void paintIcon(QPainter &painter) const;
    /// Gives the left edge of what it drew.
    qreal paintTrailing(QPainter &painter) const;

    qreal m_titleSize;
    SidebarRowModel m_model;
    QString m_formerTrailing;
    Animated m_roll;
    Animated m_bounce;
};

/// A command at the foot of the sidebar, with its shortcut as a hint.
class FooterRow : public Control
{
    Q_OBJECT

public:
    FooterRow(const QString &symbol, const QString &title, const QString &hint, Action action);

protected:
    void paint(QPainter &painter) override;

private:
    QString m_symbol;
    QString m_hint;
};
