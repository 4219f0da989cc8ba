#pragma once

#include "base/Result.h"
#include "ui/common/Overlay.h"

#include <QStringList>

class AppState;
class Label;
class TextEditor;

struct FolderList {
    QString title;
    QString detail;
    QStringList folders;
    QString saveTitle;
    /// It may refuse, with a sentence for the user.
    std::function<Result<>(const QStringList &)> save;
};

/// A sheet that edits folders as a text, one a line. The text is only a draft until it is saved.
class FolderListEditor : public Overlay
{
    Q_OBJECT

public:
    FolderListEditor(AppState &state, FolderList list);

private:
    Stack buttons(AppState &state);
    QString draft() const;
    void append(const QStringList &folders);
    void save(const QString &home);

    FolderList m_list;
    TextEditor *m_draft;
    Label *m_refusal;
};
