#pragma once

#include "ui/common/Button.h"

class AppState;
class Desktop;
class Popover;
class QUrl;

/// Asks in a popover whether to open the address in the browser, and opens it on "Open".
Popover *openURLConfirm(QWidget *anchor, Desktop &desktop, const QUrl &url);

/// A port that answers HTTP. A click asks before it opens the port's address.
class PortLink : public Button
{
public:
    explicit PortLink(AppState &state, int port = 0);

    /// Also renews the tooltip, whose scheme follows the store's probes.
    void setPort(int port);

private:
    AppState &m_state;
    int m_port = 0;
};
