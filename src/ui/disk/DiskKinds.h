#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

/// In the order of the page's sections.
enum class DiskKind { cache, space, artifact, version, tool };

/// Which kind of section the page shows.
enum class DiskFilter { all, caches, agentSpaces, artifacts, versions, tools };

struct KindMeta {
    DiskKind kind;
    QString id;
    QString name;
    QString hint;
    /// Says in the page's subtitle where its items lie.
    QString scope;
    QColor color;
    DiskFilter filter;
};

/// One value for each kind.
template<typename Value>
struct PerDiskKind {
    std::array<Value, 5> values{};

    Value &operator[](DiskKind kind) { return values[size_t(kind)]; }
    const Value &operator[](DiskKind kind) const { return values[size_t(kind)]; }
    auto begin() const { return values.begin(); }
    auto end() const { return values.end(); }
};

const PerDiskKind<KindMeta> &kindMeta();

/// The filter of the kind with exactly this id.
std::optional<DiskFilter> diskFilterNamed(const QString &id);
