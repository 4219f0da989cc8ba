#pragma once

#include "ui/common/Control.h"
#include "ui/common/Surface.h"

class Button;
class Icon;
class RollingFigure;

/// The title block of a page, with controls at its right end. It brings its own page column.
class PageHeader : public QWidget
{
    Q_OBJECT

public:
    explicit PageHeader(const StackItem &trailing = gap(0));

    /// The subtitle goes below the title and the suffix after it. Either is left out while it is empty.
    void setTexts(const QString &title, const QString &subtitle = {}, const QString &suffix = {});

private:
    RollingFigure *m_title;
    Label *m_suffix;
    Label *m_subtitle;
};

/// A card of rows under a title.
class GroupPanel : public QWidget
{
    Q_OBJECT

public:
    GroupPanel(const QString &title, const StackItem &content, const StackItem &accessory = gap(0));

    void setTitle(const QString &title);
    void setCount(std::optional<qsizetype> count);
    void setFooter(const QString &footer);

private:
    Label *m_title;
    Label *m_count;
    Label *m_footer;
};

/// Stands where a list has nothing to show.
class EmptyStateCard : public Surface
{
    Q_OBJECT

public:
    explicit EmptyStateCard(const QString &icon = {}, const QString &title = {}, const QString &detail = {});

    void setTexts(const QString &icon, const QString &title, const QString &detail);
    /// An empty title takes the button away.
    void setAction(const QString &title, Action action);

private:
    Icon *m_icon;
    Label *m_title;
    Label *m_detail;
    Button *m_button;
};

Label *sectionCaps(const QString &title, qreal size = 11.5);
