#pragma once

#include "DialogFrame.h"

#include <QPointer>
#include <QString>

namespace quillet {

// The frame a dialog route's content sits in when the router shows it as a dialog on a wide
// window: the child inside the standard dialog frame, which the dialog host keeps inset from
// the window's edges. Whether a route opens as a dialog is the router's choice, once, when
// it is pushed (see opensAsDialog).
class ResponsiveDialogPage : public DialogFrame {
public:
    // Takes the child. `pageKey` is the router's key of the page.
    explicit ResponsiveDialogPage(QWidget *child, QString pageKey = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    const QString &pageKey() const { return m_pageKey; }

    // A route pushed in a window this wide opens as a dialog; otherwise as a full page.
    static bool opensAsDialog(int windowWidth);
    // The same for the window of `context`; false for no context.
    static bool opensAsDialog(const QWidget *context);

private:
    QPointer<QWidget> m_child;
    QString m_pageKey;
};

} // namespace quillet
