// A replica of a window as bench_startup describes it in a file: the same title, icon, size,
// controls and menus, with no work behind them. It links Qt Widgets alone, so that it loads only
// what such a window needs; whatever else a program loads or does before its window answers is
// what the comparison shows.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QWidget *createControl(const QJsonObject &described, QWidget *parent)
{
    const QString kind = described[QLatin1String("class")].toString();
    const QString text = described[QLatin1String("text")].toString();
    if (kind == QLatin1String("QPushButton"))
        return new QPushButton(text, parent);
    if (kind == QLatin1String("QLabel")) {
        auto *label = new QLabel(text, parent);
        if (described.contains(QLatin1String("picture")))
            label->setPixmap(QPixmap(described[QLatin1String("picture")].toString()));
        label->setAlignment(Qt::Alignment(described[QLatin1String("alignment")].toInt()));
        return label;
    }
    if (kind == QLatin1String("QComboBox")) {
        auto *combo = new QComboBox(parent);
        for (const QJsonValue &item : described[QLatin1String("items")].toArray())
            combo->addItem(item.toString());
        return combo;
    }
    if (kind == QLatin1String("QTreeView")) {
        auto *list = new QTreeView(parent);
        auto *empty = new QStandardItemModel(0, 1, list);
        empty->setHorizontalHeaderLabels({text});
        list->setModel(empty);
        list->setRootIsDecorated(false);
        return list;
    }
    return new QWidget(parent);
}

void addControl(const QJsonObject &described, QWidget *parent)
{
    QWidget *control = createControl(described, parent);
    const QJsonArray geometry = described[QLatin1String("geometry")].toArray();
    control->setGeometry(geometry[0].toInt(), geometry[1].toInt(), geometry[2].toInt(), geometry[3].toInt());
    control->setAccessibleName(described[QLatin1String("accessibleName")].toString());
    control->setEnabled(described[QLatin1String("enabled")].toBool());
    if (described.contains(QLatin1String("font"))) {
        QFont font;
        font.fromString(described[QLatin1String("font")].toString());
        control->setFont(font);
    }
}

void addMenu(const QJsonObject &described, QMenuBar &menuBar)
{
    QMenu *menu = menuBar.addMenu(described[QLatin1String("title")].toString());
    for (const QJsonValue &value : described[QLatin1String("actions")].toArray()) {
        const QJsonObject item = value.toObject();
        if (item[QLatin1String("separator")].toBool()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(item[QLatin1String("text")].toString());
        action->setShortcut(QKeySequence(item[QLatin1String("shortcut")].toString(), QKeySequence::PortableText));
        action->setEnabled(item[QLatin1String("enabled")].toBool());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QJsonObject window = QJsonDocument::fromJson(file.readAll()).object();
    QApplication::setWindowIcon(QIcon(window[QLatin1String("icon")].toString()));
    QMainWindow replica;
    replica.setWindowTitle(window[QLatin1String("title")].toString());
    auto *content = new QWidget(&replica);
    content->setFixedSize(window[QLatin1String("width")].toInt(), window[QLatin1String("height")].toInt());
    replica.setCentralWidget(content);
    for (const QJsonValue &control : window[QLatin1String("controls")].toArray())
        addControl(control.toObject(), content);
    for (const QJsonValue &menu : window[QLatin1String("menus")].toArray())
        addMenu(menu.toObject(), *replica.menuBar());
    replica.setFixedSize(replica.sizeHint());
    replica.show();
    return app.exec();
}
