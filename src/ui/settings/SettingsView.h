#pragma once

#include "model/AppSettings.h"
#include "ui/common/Layout.h"
#include "ui/common/StoreView.h"
#include "ui/settings/SettingsModel.h"

#include <functional>
#include <optional>

class Label;
class ToastCard;

/// The Settings window: one column of cards. A control takes effect, and is saved, the moment it is used.
class SettingsView : public StoreView
{
    Q_OBJECT

public:
    explicit SettingsView(AppState &state);

protected:
    void rebuild() override;

private:
    using Text = QString SettingsModel::*;

    void followSettings();

    Stack scanningCard();
    Stack diskCard();
    Stack thresholdsCard();
    Stack cleanupCard();
    Stack diagnosticsCard();
    Stack wordingCard();
    Stack menuBarCard();

    /// Keeps the label showing this text, and gives it back.
    Label *showing(Text text, Label *label);
    Stack switchRow(const QString &title, bool AppSettings::*key, Label *help = nullptr);
    template<typename Value>
    Stack menuRow(const QString &title, Value AppSettings::*key, Text current, const QList<MenuOption<Value>> &options,
                  const std::function<void()> &afterSaving = {});

    template<typename Value>
    void save(Value AppSettings::*key, const Value &value);
    void saveDiskExclusions(QStringList AppSettings::*key, const QStringList &exclusions);
    void editRoots();
    void editProtected();

    /// Each brings one widget up to date.
    QList<std::function<void(const SettingsModel &)>> m_updates;
    std::optional<AppSettings> m_shownSettings;
    ToastCard *m_toast = nullptr;
    /// The store's message is about a save from this window.
    bool m_hasFailedToSave = false;
};
