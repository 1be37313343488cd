#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace quillet {

// The header of a page: a back button when the page can be left, and its title.
class PageAppBar : public QWidget {
    Q_OBJECT
public:
    // Without `onBack` there is no back button.
    explicit PageAppBar(const QString &title, std::function<void()> onBack = {}, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QToolButton *backButton() const { return m_back; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void restyle();

    QToolButton *m_back = nullptr;
    QLabel *m_title;
};

} // namespace quillet
