// Dependencies point one way: programs -> modules -> shell -> data/components -> platform ->
// resources. A file may include its own folder and the layers below it, never one above, and a
// module never includes another module.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Layer {
    const char *folder;
    int level;
};

// Modules share a level but must not include each other.
constexpr Layer Layers[] = {
    {"resources", 0}, {"platform", 1},  {"data", 2},     {"components", 2}, {"shell", 3},
    {"contacts", 4},  {"notes", 4},     {"calendar", 4}, {"calls", 4},      {"mail", 4},
    {"tools", 4},     {"reports", 4},   {"programs", 5}, {"qpad", 5},       {"qbkqs", 5},
    {"qbksynch", 5},
};

const Layer *layerOf(const QString &topFolder)
{
    for (const Layer &l : Layers)
        if (topFolder == QLatin1String(l.folder))
            return &l;
    return nullptr;
}

// Every wrong include below the given folders of the tree, as "file: include".
QStringList wrongIncludes(const QString &root)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([a-z]+)/)"),
                                            QRegularExpression::MultilineOption);
    QStringList wrong;
    for (const Layer &from : Layers) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(from.folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = include.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                const Layer *to = layerOf(target);
                if (!to)
                    continue; // not a folder of ours (a generated or system header)
                const bool sameFolder = target == QLatin1String(from.folder);
                if (!sameFolder && (to->level > from.level || (to->level == from.level && from.level != 2)))
                    wrong << QStringLiteral("%1: %2/").arg(path.mid(root.size() + 1), target);
                // data and components are side by side: neither includes the other.
                if (!sameFolder && to->level == 2 && from.level == 2)
                    wrong << QStringLiteral("%1: %2/").arg(path.mid(root.size() + 1), target);
            }
        }
    }
    wrong.removeDuplicates();
    return wrong;
}

} // namespace

TEST(IncludeLayers, NoFileIncludesALayerAboveItsOwnOrAnotherModule)
{
    const QStringList wrong = wrongIncludes(QStringLiteral(QB_SOURCE_DIR));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(IncludeLayers, TheCheckSeesAWrongInclude)
{
    // A tree of our shape with one include of each kind that must be refused.
    const QString root = QDir::tempPath() + QStringLiteral("/qb-layers-") + QString::number(QCoreApplication::applicationPid());
    QDir(root).removeRecursively();
    const auto write = [&](const char *path, const char *text) {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + QLatin1String(path)).path());
        QFile f(root + QLatin1Char('/') + QLatin1String(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("platform/db/A.cpp", "#include \"platform/db/B.h\"\n#include \"shell/X.h\"\n");
    write("data/D.cpp", "#include \"platform/db/Table.h\"\n#include \"components/C.h\"\n");
    write("shell/S.cpp", "#include \"data/DataStore.h\"\n#include \"components/C.h\"\n");
    write("contacts/C.cpp", "#include \"shell/S.h\"\n  #  include \"notes/N.h\"\n#include <QWidget>\n");
    write("programs/P.cpp", "#include \"contacts/C.h\"\n#include \"notes/N.h\"\n");
    const QStringList wrong = wrongIncludes(root);
    QDir(root).removeRecursively();
    EXPECT_EQ(wrong, (QStringList{u"platform/db/A.cpp: shell/"_s, u"data/D.cpp: components/"_s,
                                   u"contacts/C.cpp: notes/"_s}));
}
