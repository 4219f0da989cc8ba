#pragma once

#include "app/SidebarModel.h"
#include "ui/common/Control.h"
#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"

class Button;
class Label;
class SidebarList;
class SidebarUpdateSlot;
class Stack;

/// The left column of the main window: the sections, the projects as filters, and a footer.
class SidebarView : public StoreView
{
    Q_OBJECT

public:
    /// Of the empty band at its top, and of the page's title beside that.
    static constexpr int headerHeight = 52;
    static constexpr int inset = 10;

    SidebarView(const PageContext &context, const Action &showSettings);

    void setSection(AppSection section);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *projectsBlock();
    Stack footer(const Action &showSettings);
    void select(const SidebarRowModel &row);
    void toggleProjectFilter(const QString &name);

    PageContext m_context;
    AppSection m_section = AppSection::smartScan;
    bool m_showsAllProjects = false;
    SidebarList *m_sections = nullptr;
    QWidget *m_projectsBlock = nullptr;
    Button *m_showAll = nullptr;
    SidebarList *m_projects = nullptr;
    Button *m_toggle = nullptr;
    SidebarUpdateSlot *m_updateSlot = nullptr;
    Label *m_version = nullptr;
    QWidget *m_spinner = nullptr;
    Label *m_scanAge = nullptr;
};
