#include "ui/settings/FolderListEditor.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/FolderChooser.h"
#include "ui/common/Label.h"
#include "ui/common/StoreView.h"
#include "ui/common/TextFields.h"
#include "ui/settings/TypedLists.h"

FolderListEditor::FolderListEditor(AppState &state, FolderList list)
    : Overlay({.width = 480, .cancelsOnBackdropClick = false}),
      m_list(std::move(list)),
      m_draft(new TextEditor(m_list.title)),
      m_refusal(new Label(Font::regular(11.5, DS::redDeep).spaced(2), {.lines = 3}))
{
    m_draft->setFixedHeight(140);
    m_draft->setPlainText(m_list.folders.join(u'\n'));
    m_draft->moveCursor(QTextCursor::End);
    setContent(vStack(0,
                      {new Label(m_list.title, Font::bold(14)), gap(4),
                       new Label(m_list.detail, Font::regular(11.5, DS::inkSecondary).spaced(2), Label::wrapping),
                       gap(12), m_draft, padded(m_refusal, 0, 8, 0, 0), gap(14), buttons(state)})
                   .padded(20));
    m_refusal->hide();
    connect(m_draft, &TextEditor::textChanged, m_refusal, &QWidget::hide);
}

Stack FolderListEditor::buttons(AppState &state)
{
    const auto choose = [this] {
        chooseFolders(this, m_list.title, u"Add"_s, [this](const QStringList &folders) { append(folders); });
    };
    const auto close = [this] { dismiss(); };
    const auto saveDraft = [this, &state] { save(state.host().places.home); };
    const PillButtonStyle quiet{.weight = QFont::Medium};
    return hStack(8,
                  {new DSButton(u"Add Folder…"_s, choose, quiet), spacer(), new DSButton(u"Cancel"_s, close, quiet),
                   mutationDisabled(state, new PrimaryButton(m_list.saveTitle, saveDraft, 12, 12, 5))});
}

QString FolderListEditor::draft() const
{
    // `toPlainText` would turn a no-break space into an ordinary one, and so name another folder.
    return m_draft->document()
        ->toRawText()
        .replace(QChar::ParagraphSeparator, u'\n')
        .replace(QChar::LineSeparator, u'\n');
}

void FolderListEditor::append(const QStringList &folders)
{
    m_draft->setPlainText(joinedNonEmpty(QStringList{draft().trimmed()} + folders, u"\n"));
    m_draft->moveCursor(QTextCursor::End);
}

void FolderListEditor::save(const QString &home)
{
    const Result<QStringList> folders = foldersIn(draft(), home);
    const Result<> saved = folders ? m_list.save(*folders) : Failure{folders.error()};
    if (saved)
        return dismiss();
    m_refusal->setTextOrHide(u"Nothing was saved. "_s + saved.error());
    m_draft->setFocus();
}
