#include "ui/worktrees/smartscan/StageParts.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "platform/Words.h"
#include "ui/common/Buttons.h"
#include "ui/common/Figures.h"
#include "ui/common/Gauges.h"
#include "ui/common/Icon.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/Spinner.h"
#include "ui/common/Surface.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"

#include <QShortcut>

QWidget *paneBody(const QList<StackItem> &content)
{
    auto *body = new ScrollPage(pageColumn(vStack(28, content).padded(0, 0, 0, 48)));
    body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return body;
}

QWidget *rowDivider(int inset)
{
    return padded(divider(DS::line), inset, 0, 0, 0).widget();
}

Button *stageButton(const QString &title, const QString &keycap, Action action)
{
    auto *button = new DSButton(title, std::move(action), {.kind = PillButtonStyle::Kind::prominent});
    button->setKeycap(platformWords(keycap));
    return button;
}

Button *stageTextButton(const QString &title, Action action)
{
    return new Button(title, TextButtonStyle{12.5}.look(), std::move(action));
}

void clickOnKeys(QAbstractButton *button, const QList<QKeySequence> &keys)
{
    auto *shortcut = new QShortcut(button);
    shortcut->setKeys(keys);
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
}

PanelRow::PanelRow(const QString &symbol, const StackItem &trailing, const LabelOptions &detail)
    : m_icon(new IconTile(symbol, DS::gray, 28)),
      m_title(new Label(Font::semibold(13))),
      m_detail(new Label(Font::regular(12, DS::gray), detail))
{
    hStack(12, {m_icon, stretched(vStack(2, {m_title, m_detail})), trailing}).padded(panelRowInset, 12).into(this);
}

void PanelRow::setTexts(const QString &title, const QString &detail)
{
    m_title->setText(title);
    m_detail->setTextOrHide(detail);
}

void PanelRow::setDim(bool isDim)
{
    m_icon->setColor(isDim ? DS::grayFaint : DS::gray);
    m_title->setColor(isDim ? DS::gray : DS::ink);
}

StepMark::StepMark()
    : m_marks{{StepState::waiting, new Label(u"Waiting"_s, Font::regular(12, DS::grayFaint), Label::rigid)},
              {StepState::working, new Spinner},
              {StepState::done, new Icon(u"checkmark"_s, Font::semibold(11, DS::gray))},
              {StepState::failed, centeredIn(Spinner::small, Spinner::small, swatch(7, DS::needsYou))}},
      m_bar(new UsageBar(DS::white(0.8), 4))
{
    m_marks[StepState::working]->setAccessibleName(u"Working"_s);
    m_marks[StepState::done]->setAccessibleName(u"Finished"_s);
    m_marks[StepState::failed]->setAccessibleName(u"Something was left alone"_s);
    m_bar->setFixedWidth(120);
    const Stack marks = hStack(0, {m_bar});
    for (QWidget *mark : std::as_const(m_marks))
        marks.add(mark);
    marks.into(this);
}

void StepMark::display(const StageStep &step)
{
    for (const auto &[state, mark] : m_marks.asKeyValueRange())
        mark->setVisible(state == step.state && !step.progress);
    m_bar->setFraction(step.progress.value_or(0));
    m_bar->setVisible(step.progress.has_value());
}

StepRows::StepRows()
{
    const Stack rows = vStack(0);
    for (const CleanupCategory category : listedCategories) {
        auto *mark = new StepMark;
        const Row row{rowDivider(panelRowInset), new PanelRow(CategoryTexts::of(category).symbol, mark), mark};
        rows.add(row.divider).add(row.texts);
        m_rows.insert(category, row);
    }
    rows.into(this);
}

void StepRows::display(const QList<StageStep> &steps)
{
    for (const auto &[category, row] : m_rows.asKeyValueRange()) {
        const StageStep *step = findBy(steps, &StageStep::category, category);
        row.divider->setVisible(step && step != steps.constData());
        row.texts->setVisible(step != nullptr);
        if (!step)
            continue;
        row.texts->setTexts(CategoryTexts::of(category).title, step->detail);
        row.texts->setDim(step->state == StepState::waiting);
        row.mark->display(*step);
    }
}

StageTileRow::StageTileRow() : m_tiles{new StatTile, new StatTile, new StatTile, new StatTile}
{
    const Stack row = hStack(12);
    for (StatTile *tile : std::as_const(m_tiles)) {
        // A report of one category keeps the width of four, so that its tile does not read as a banner.
        QSizePolicy policy = tile->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        tile->setSizePolicy(policy);
        row.add(stretched(tile));
    }
    row.into(this);
}

void StageTileRow::display(const QList<StageTile> &tiles)
{
    setVisible(!tiles.isEmpty());
    for (qsizetype index = 0; index < m_tiles.size(); ++index) {
        const StageTile tile = tiles.value(index);
        m_tiles[index]->setVisible(index < tiles.size());
        m_tiles[index]->setLabel(tile.label);
        // A blank caption keeps its line, so that all tiles are equally tall.
        m_tiles[index]->setValue(tile.value, tile.caption.isEmpty() ? u" "_s : tile.caption, tile.ok);
    }
}
