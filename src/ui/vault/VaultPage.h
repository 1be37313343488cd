#pragma once

#include "VaultHolder.h"

#include "ui/common/DialogFrame.h"

#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quillet {

// The vault dialog: "⏱️ Rebuilding Database" while the stored items are decrypted, nothing
// without a signed-in account, else the set-up, import or done view of the holder. Each view
// has a title row with its close button, an optional banner, a text and one button. Its
// failures are shown in the failure snackbar.
class VaultPage : public DialogFrame {
    Q_OBJECT
public:
    // `close` closes the dialog the page is in.
    VaultPage(std::shared_ptr<VaultHolder> holder, std::function<void()> close, QWidget *parent = nullptr);
    ~VaultPage() override;

    VaultHolder &holder() const { return *m_holder; }
    void setCloseDialog(std::function<void()> close) { m_closeDialog = std::move(close); }
    VaultHolder::View shownView() const { return m_shown; }
    // Null where the shown view has none.
    QLabel *titleLabel() const { return m_title; }
    QLabel *bannerLabel() const { return m_banner; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *actionButton() const { return m_action; }
    QToolButton *closeButton() const { return m_close; }
    // Escape: closes the dialog as the close button does, and does nothing while the view shows
    // none (the keys being made, the database being rebuilt).
    void escape();

    static constexpr int kContentWidth = 420;

    // As wide as the content's full width and the margins, whatever the view and its texts: the
    // dialog keeps one width for one window size (a narrower window narrows it).
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void act();
    // Into the shown view: its button, else its close button, else the page itself.
    void keepFocus();
    // The button's text on one line, or on two where the page is too narrow for one.
    void fitActionText();

    std::shared_ptr<VaultHolder> m_holder;
    std::function<void()> m_closeDialog;
    VaultHolder::View m_shown = VaultHolder::View::nothing;
    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_banner = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_action = nullptr;
    QString m_actionText;
    QToolButton *m_close = nullptr;
    QVBoxLayout *m_layout;
};

// Opens the vault dialog over the window of `context`; tapping outside does not close it,
// Escape does as its close button does.
void openVaultDialog(QWidget *context, std::shared_ptr<VaultHolder> holder);

} // namespace quillet
