/*
 * Holds the switch control and the rows that show one setting each. SettingsTile lays out title,
 * description and a control at the end, and listens to the settings; SwitchTile and ChoiceTile add
 * their control and fill it in refresh(). Data goes in a circle: a click asks for a change through
 * a callback, the settings holder reports the new state, and the listener leads to showAgain(),
 * which updates the control. The control therefore shows the stored value and not the user's
 * click.
 */
#include "SettingsTile.h"

#include "store/settings/AppConfigHolder.h"
#include "ui/common/Dropdown.h"
#include "ui/common/PlainLabel.h"
#include "ui/common/TextStyles.h"
#include "ui/common/ThemeColors.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillet {

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent) {
    // Being checkable, the button holds the on state itself and flips it on a click before
    // clicked() is sent; SwitchTile relies on that order.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

// The outline is used by paintEvent() for a switch that is off; one that is on is drawn without
// it.
ToggleSwitchColors toggleSwitchColors(bool on, bool enabled, const QPalette &palette) {
    ToggleSwitchColors colors;
    colors.outline = schemeColor(ColorRole::outline, palette);
    if (on && !enabled) {
        // The faded accent of an enabled switch's colours vanishes on a dark page: the outline
        // tone is far from every surface tone, and the surface is far from it.
        colors.track = schemeColor(ColorRole::outline, palette);
        colors.thumb = schemeColor(ColorRole::surface, palette);
        return colors;
    }
    colors.track =
        on ? schemeColor(ColorRole::primary, palette) : schemeColor(ColorRole::surfaceContainerHighest, palette);
    // When off, the thumb is a copy of the outline colour, so the two can fade by different
    // amounts below.
    colors.thumb = on ? schemeColor(ColorRole::onPrimary, palette) : colors.outline;
    if (!enabled) {
        colors.track.setAlphaF(0.12);
        colors.thumb.setAlphaF(0.38);
        colors.outline.setAlphaF(0.12);
    }
    return colors;
}

void ToggleSwitch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette p = palette();
    const bool on = isChecked();
    const ToggleSwitchColors colors = toggleSwitchColors(on, isEnabled(), p);
    const QColor &track = colors.track;
    const QColor &outline = colors.outline;
    const QColor &thumb = colors.thumb;
    // The pen is 2 wide and centred on the edge, so an inset of 1 keeps the whole outline inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(on ? Qt::NoPen : QPen(outline, 2));
    painter.setBrush(track);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal diameter = on ? 24 : 16;
    // The thumb sits in the middle of the rounded end. In a widget of 52 by 32 the box runs from 1
    // to 51 and is 30 high, so the centre is at 36 when on and at 16 when off.
    const qreal centreX = on ? box.right() - box.height() / 2 : box.left() + box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumb);
    painter.drawEllipse(QPointF(centreX, box.center().y()), diameter / 2, diameter / 2);
    // Drawn last so that the track does not cover the focus ring.
    if (hasFocus()) {
        painter.setPen(QPen(schemeColor(ColorRole::primary, p), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    }
}

// The labels stay empty until showAgain() runs. It cannot run here, because it calls the
// subclass's refresh() and the subclass has not made its control yet, so it has to be called once
// the tile is complete.
SettingsTile::SettingsTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
                           Select select, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_titleSource(title), m_descriptionSource(description),
      m_select(std::move(select)) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(24, 10, 24, 10);
    m_row->setSpacing(16);
    m_texts = new QVBoxLayout;
    m_texts->setSpacing(2);
    m_title = plainLabel();
    m_title->setObjectName(QStringLiteral("tileTitle"));
    // Long titles (German ones, say) take a second line in a narrow window instead of
    // widening the page past it.
    m_title->setWordWrap(true);
    m_title->setFont(textstyle::bodyLarge(font()));
    m_texts->addWidget(m_title);
    m_description = plainLabel();
    m_description->setObjectName(QStringLiteral("tileDescription"));
    m_description->setWordWrap(true);
    m_description->setFont(textstyle::bodyMedium(font()));
    m_description->setForegroundRole(QPalette::PlaceholderText);
    m_texts->addWidget(m_description);
    m_row->addLayout(m_texts, 1);
    m_listener = m_config->listen([this](const AppConfigState &previous, const AppConfigState &current) {
        // The tile is redrawn when its own selected value or its enabled state changes; changes of
        // other settings are passed over. A description from m_describe that depends on some other
        // setting needs that setting to be part of what m_select returns.
        const bool sameEnabled = !m_enabledWhen || m_enabledWhen(previous.config()) == m_enabledWhen(current.config());
        if (sameEnabled && m_select(previous.config()) == m_select(current.config())) return;
        showAgain();
    });
}

QString SettingsTile::descriptionText(const AppConfig &config) const {
    // A describing function takes precedence over the fixed text, and its result is shown as it
    // is. With neither, the text is empty and showAgain() hides the label.
    if (m_describe) return m_describe(config);
    return m_descriptionSource ? QCoreApplication::translate("Settings", m_descriptionSource) : QString();
}

void SettingsTile::setTrailing(QWidget *control) { m_row->addWidget(control, 0, Qt::AlignVCenter); }

void SettingsTile::showAgain() {
    const AppConfig &now = m_config->config();
    m_title->setText(QCoreApplication::translate("Settings", m_titleSource));
    const QString description = descriptionText(now);
    m_description->setText(description);
    // A hidden label takes no room in the layout, so a tile without a description closes up.
    m_description->setVisible(!description.isEmpty());
    ++m_refreshes;
    // Without a rule the enabled state is left as it was set from outside.
    if (m_enabledWhen) setEnabled(m_enabledWhen(now));
    refresh(now);
}

void SettingsTile::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) showAgain();
    QWidget::changeEvent(event);
}

// Leaves m_change empty, so tap() does nothing until a change callback is set, and does not fill
// in the texts.
SwitchTile::SwitchTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description, Read read,
                       Select select, QWidget *parent)
    : SettingsTile(std::move(config), title, description, std::move(select), parent), m_read(std::move(read)) {
    m_switch = new ToggleSwitch;
    m_switch->setObjectName(QStringLiteral("tileSwitch"));
    setCursor(Qt::PointingHandCursor);
    setTrailing(m_switch);
    // The switch shows the settings, never its own idea: a click only asks for the change.
    connect(m_switch, &QAbstractButton::clicked, this, [this] {
        // The button has already flipped itself, so this restores the stored state before tap()
        // reads it. With the setting off, a click turns the switch on, this line turns it off, and
        // tap() asks for on. setChecked() does not send clicked(), so there is no loop.
        m_switch->setChecked(!m_switch->isChecked());
        tap();
    });
}

SwitchTile::SwitchTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
                       bool AppConfig::*field, QWidget *parent)
    : SwitchTile(
          config, title, description, [field](const AppConfig &c) { return c.*field; },
          [field](const AppConfig &c) { return QVariant(c.*field); }, parent) {
    m_change = [config, field](bool wanted) { config->setField(field, wanted); };
    showAgain();
}

bool SwitchTile::isOn() const { return m_switch->isChecked(); }

void SwitchTile::tap() {
    // Clicks on the switch and on the row both end here, and a disabled tile ignores them. The
    // wanted value is the opposite of the one shown, which is the stored one.
    if (m_change && isEnabled()) m_change(!isOn());
}

void SwitchTile::refresh(const AppConfig &config) { m_switch->setChecked(m_read(config)); }

void SwitchTile::mouseReleaseEvent(QMouseEvent *event) {
    // Letting go outside the row cancels the press. A click on the switch is accepted by the
    // button and does not travel on to the row, so it does not count twice.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
    SettingsTile::mouseReleaseEvent(event);
}

ChoiceTile::ChoiceTile(std::shared_ptr<AppConfigHolder> config, const char *title, const char *description,
                       QList<SettingChoice> choices, Read read, Choose choose, QWidget *parent)
    : SettingsTile(std::move(config), title, description, read, parent), m_choices(std::move(choices)),
      m_read(std::move(read)), m_choose(std::move(choose)) {
    m_dropdown = new Dropdown;
    m_dropdown->setObjectName(QStringLiteral("tileDropdown"));
    m_dropdown->setIconSize(QSize(24, 24));
    // Entries start without text and carry their value as item data; refreshLabels() adds texts
    // and icons by position, so the order must match m_choices.
    for (const SettingChoice &choice : m_choices) m_dropdown->addItem(QString(), choice.value);
    refreshLabels();
    setTrailing(m_dropdown);
    // activated() is sent for a user's pick and not for setCurrentIndex(), so refresh() can move
    // the selection without starting another change.
    connect(m_dropdown, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_dropdown->itemData(index);
        // The drop-down goes back to the stored entry until the settings say otherwise.
        refresh(this->config().config());
        if (m_choose) m_choose(value);
    });
}

void ChoiceTile::refreshLabels() {
    // Icons are drawn in a palette colour, which is why a palette change rebuilds them along with
    // the labels.
    const QColor colour = schemeColor(ColorRole::onSurfaceVariant, palette());
    for (int i = 0; i < m_choices.size(); ++i) {
        const SettingChoice &choice = m_choices[i];
        m_dropdown->setItemText(i, choice.translated ? QCoreApplication::translate("Settings", choice.label)
                                                     : QString::fromUtf8(choice.label));
        // Labels not marked as translated are shown as they stand, read as UTF-8.
        if (choice.icon) m_dropdown->setItemIcon(i, appIcon(*choice.icon, colour, 24));
    }
}

void ChoiceTile::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) refreshLabels();
    SettingsTile::changeEvent(event);
}

// Gives what the drop-down shows; with no entry selected the value is invalid and the label empty.
QVariant ChoiceTile::shownValue() const { return m_dropdown->currentData(); }
QString ChoiceTile::shownLabel() const { return m_dropdown->currentText(); }

// Does what a user's pick does. A disabled tile or a value not among the choices changes nothing.
void ChoiceTile::choose(const QVariant &value) {
    if (!isEnabled()) return;
    const int index = m_dropdown->findData(value);
    if (index < 0) return;
    m_dropdown->setCurrentIndex(index);
    // Sent by hand because setCurrentIndex() does not send it; the handler then restores the
    // stored entry and asks for the change.
    Q_EMIT m_dropdown->activated(index);
}

// A stored value that matches no choice gives index -1, which leaves the drop-down with no entry
// selected.
void ChoiceTile::refresh(const AppConfig &config) { m_dropdown->setCurrentIndex(m_dropdown->findData(m_read(config))); }

} // namespace quillet
