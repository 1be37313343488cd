#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

namespace quillet {

class AppConfigHolder;
class AuthHolder;
class EmailAuthFormHolder;

// The sign-in page: "Use Locally", the e-mail form and the consent line, in the auth frame.
class LoginPage : public QWidget {
    Q_OBJECT
public:
    // With the settings holder, the language drop-down stands below the form.
    LoginPage(std::shared_ptr<AuthHolder> auth, std::shared_ptr<EmailAuthFormHolder> form,
              std::shared_ptr<AppConfigHolder> config = nullptr, QWidget *parent = nullptr);

    QPushButton *localModeButton() const { return m_localMode; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void updateLayoutForWidth();

    std::shared_ptr<AuthHolder> m_auth;
    QLabel *m_widePicture;
    QLabel *m_compactPicture;
    QLabel *m_title;
    QLabel *m_tagLine;
    QPushButton *m_localMode;
    QLabel *m_divider;
    QLabel *m_consent;
};

} // namespace quillet
