#pragma once

#include <QWidget>

class QLabel;

namespace quillet {

class ProgressSpinner;

// Covers the page while something is dragged over it: the secondary container colour at 85 %
// opacity, with a progress ring while a drop is processed, otherwise an upload icon of 95
// over "Drop your files, images or text here".
class DropZoneOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DropZoneOverlay(bool processing, QWidget *parent = nullptr);

    bool isProcessing() const { return m_processing; }
    QLabel *textLabel() const { return m_text; }
    ProgressSpinner *spinner() const { return m_spinner; }

    static QString dropText();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_processing;
    QLabel *m_text = nullptr;
    QWidget *m_icon = nullptr;
    ProgressSpinner *m_spinner = nullptr;
};

} // namespace quillet
