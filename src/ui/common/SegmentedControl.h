#pragma once

#include "base/Lists.h"
#include "ui/common/Layout.h"

#include <QWidget>

#include <functional>
#include <optional>

class SegmentChip;

/// The chips of a `SegmentedControl`, known by their positions.
class ChipRow : public QWidget
{
protected:
    struct Chip {
        QString label;
        std::optional<qsizetype> count;
        bool isOn = false;
    };

    explicit ChipRow(std::function<void(qsizetype)> onClick);

    void setChips(const QList<Chip> &chips);

private:
    std::function<void(qsizetype)> m_onClick;
    Stack m_row;
    QList<SegmentChip *> m_chips;
};

/// A row of chips that picks one value. A click only calls `onSelect`: the selection lives with the caller.
template<typename Value>
class SegmentedControl : public ChipRow
{
public:
    struct Item {
        Value value;
        QString label;
        std::optional<qsizetype> count;
    };

    explicit SegmentedControl(std::function<void(Value)> onSelect)
        : ChipRow([this, onSelect](qsizetype position) { onSelect(m_values.at(position)); })
    {
    }

    void setItems(const QList<Item> &items, const Value &selection)
    {
        m_values = mapped(items, &Item::value);
        setChips(
            mapped(items, [&](const Item &item) { return Chip{item.label, item.count, item.value == selection}; }));
    }

private:
    QList<Value> m_values;
};
