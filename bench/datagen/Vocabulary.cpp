/*
 * Holds the vocabularies the generator draws from. For each script there are given and family
 * names, cities, streets, countries and text words; shared lists give company stems and forms,
 * mail domains and top-level domains. The file also turns names into Latin login strings. Every
 * list is one space-separated UTF-8 literal, split on first use and kept in a function-local
 * static, so the returned references stay valid for the rest of the run. Entries that need a blank
 * inside are written with underscores. Cities, streets and countries turn those back into blanks,
 * while names and words are returned exactly as split.
 */
#include "bench/datagen/Vocabulary.h"

#include <QHash>

namespace qb::bench {

namespace {

// Runs of blanks give no empty entries because of SkipEmptyParts.
QStringList split(const char *utf8) { return QString::fromUtf8(utf8).split(u' ', Qt::SkipEmptyParts); }

// One set of lists per script.
struct ScriptLists {
    QStringList given, family, cities, streets, countries, words;
};

ScriptLists makeLists(Script script)
{
    // Each case returns six lists in the member order of ScriptLists: given, family, cities,
    // streets, countries, words. A list placed in the wrong position ends up behind the wrong
    // accessor.
    switch (script) {
    case Script::English:
        return {split("John Mary Robert Patricia Michael Linda William Elizabeth David Barbara Richard Susan "
                      "Joseph Jessica Thomas Sarah Charles Karen Daniel Nancy Matthew Lisa Anthony Betty "
                      "Mark Sandra Paul Ashley Steven Emily Andrew Donna Kenneth Michelle George Carol"),
                split("Smith Johnson Williams Brown Jones Miller Davis Wilson Anderson Taylor Thomas Moore "
                      "Martin Jackson Thompson White Harris Clark Lewis Robinson Walker Young Allen King "
                      "Wright Scott Hill Green Adams Baker Nelson Carter Mitchell Roberts Turner Phillips"),
                split("London Boston Chicago Denver Seattle Toronto Sydney Dublin Leeds Austin Phoenix "
                      "Portland Oxford Cambridge Vancouver Melbourne Auckland Glasgow Houston Atlanta"),
                split("Main_Street Oak_Avenue Park_Road High_Street Maple_Drive Cedar_Lane Elm_Street "
                      "Church_Road Station_Road Victoria_Street King_Street Mill_Lane Lake_View_Drive"),
                split("USA United_Kingdom Canada Australia Ireland New_Zealand"),
                split("the meeting report project budget call client order delivery invoice contract "
                      "schedule review draft please send confirm tomorrow next week office team price "
                      "offer discuss agenda notes update plan release server account payment new "
                      "about with from for and to of in on at by is are was will be have has this that "
                      "it we you they our your their quarter summary minutes proposal support")};
    case Script::Accented:
        return {split("François Zoë Jürgen Håkan Ågot Łukasz Małgorzata Jiří Zdeněk Renée Inés José "
                      "Ángel Søren Björn Günther Céline Hélène Raúl Øyvind Elżbieta Tomáš Dvořák Mária "
                      "Gérard Anaïs Noël Mirosław Göran Lúcia João Estêvão Ferenc Zoltán Ágnes"),
                split("Müller Schäfer Weiß Größer Lefèvre Dubois Moreau Garçon Nuñez García Pérez "
                      "Sánchez Kowalczyk Wiśniewski Wójcik Nowák Černý Dvořák Svoboda Novotný Jørgensen "
                      "Åkesson Öberg Søndergaard Gonçalves Magalhães Kovács Szabó Tóth Horváth Fernández"),
                split("München Köln Zürich Genève Besançon Orléans Málaga Córdoba Kraków Łódź Gdańsk "
                      "Brno Plzeň Göteborg Malmö Århus Tromsø São_Paulo Poznań Düsseldorf Nürnberg"),
                split("Hauptstraße Königsallee Rue_de_l'Église Place_du_Marché Calle_Mayor Plaza_España "
                      "ulica_Długa Náměstí_Míru Drottninggatan Strøget Avenida_Liberdade Schloßweg"),
                split("Deutschland France España Polska Česko Sverige Danmark Norge Österreich Schweiz "
                      "Portugal Magyarország"),
                split("Besprechung Bericht Prüfung Lieferung Rechnung Größe Straße über für mit réunion "
                      "société été déjà très reçu à où façon reunión señor año mañana próxima "
                      "spotkanie zamówienie płatność jutro schůzka příští objednávka möte kväll "
                      "und der die das le la les et de el y para que w na z")};
    case Script::Cyrillic:
        return {split("Александр Сергей Дмитрий Андрей Алексей Максим Иван Михаил Николай Владимир "
                      "Елена Ольга Наталья Татьяна Ирина Анна Мария Светлана Юлия Екатерина Ёлка "
                      "Пётр Фёдор Артём Семён Людмила Галина Валентина Зоя Жанна Эдуард Юрий"),
                split("Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Фёдоров "
                      "Морозов Волков Алексеев Лебедев Семёнов Егоров Павлов Козлов Степанов Николаев "
                      "Орлов Андреев Макаров Никитин Захаров Зайцев Соловьёв Борисов Яковлев Щукин "
                      "Шевченко Ковальчук Бондаренко Ткаченко Жуков"),
                split("Москва Санкт-Петербург Новосибирск Екатеринбург Казань Нижний_Новгород Самара "
                      "Омск Ростов-на-Дону Уфа Красноярск Пермь Воронеж Волгоград Киев Минск Харьков"),
                split("ул._Ленина пр._Мира ул._Гагарина ул._Советская Невский_пр. ул._Пушкина "
                      "ул._Садовая ул._Лесная ул._Школьная ул._Молодёжная наб._Фонтанки пер._Кривой"),
                split("Россия Украина Беларусь Казахстан"),
                split("встреча отчёт проект бюджет звонок клиент заказ поставка счёт договор расписание "
                      "обзор прошу отправить подтвердить завтра неделя офис команда цена предложение "
                      "обсудить план выпуск сервер оплата новый съёмка объём чьё подъезд ещё "
                      "и в на с по к от за для что это мы вы они наш ваш их был будет")};
    case Script::Greek:
        return {split("Γιώργος Γιάννης Κώστας Δημήτρης Νίκος Παναγιώτης Βασίλης Χρήστος Αθανάσιος "
                      "Μαρία Ελένη Αικατερίνη Βασιλική Σοφία Αγγελική Γεωργία Δέσποινα Ευαγγελία"),
                split("Παπαδόπουλος Βλάχος Αγγελόπουλος Νικολάου Γεωργίου Δημητρίου Οικονόμου "
                      "Ιωάννου Κωνσταντίνου Παπαδάκης Μακρής Αντωνίου Χατζής Καραγιάννης"),
                split("Αθήνα Θεσσαλονίκη Πάτρα Ηράκλειο Λάρισα Βόλος Ιωάννινα Χανιά Ρόδος"),
                split("οδός_Ερμού Λεωφόρος_Κηφισίας οδός_Αιόλου Πλατεία_Συντάγματος οδός_Εγνατίας"),
                split("Ελλάδα Κύπρος"),
                split("συνάντηση αναφορά έργο προϋπολογισμός κλήση πελάτης παραγγελία τιμολόγιο "
                      "σύμβαση πρόγραμμα αύριο εβδομάδα γραφείο ομάδα τιμή και το η ο για με στο")};
    case Script::Cjk:
        return {split("伟 芳 娜 秀英 敏 静 丽 强 磊 军 洋 勇 艳 杰 娟 涛 明 超 秀兰 霞 翔 健 "
                      "太郎 花子 一郎 美咲 翔太 陽菜 健太 さくら"),
                split("王 李 张 刘 陈 杨 赵 黄 周 吴 徐 孙 胡 朱 高 林 何 郭 马 罗 "
                      "佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤"),
                split("北京 上海 广州 深圳 成都 杭州 武汉 西安 南京 東京 大阪 京都 横浜 名古屋 札幌"),
                split("长安街 南京路 中山路 人民路 銀座通り 表参道 本町通り"),
                split("中国 日本 台湾"),
                split("会议 报告 项目 预算 电话 客户 订单 交货 发票 合同 日程 明天 下周 办公室 "
                      "会議 報告 予定 明日 来週 事務所 お願いします 確認 の を に は が と")};
    }
    // Reached only for a value outside the five enumerators, giving six empty lists.
    return {};
}

const ScriptLists &lists(Script script)
{
    // Indexed by int(script), so the entries must stay in enum order: English, Accented, Cyrillic,
    // Greek, Cjk.
    static const ScriptLists all[] = {makeLists(Script::English), makeLists(Script::Accented),
                                      makeLists(Script::Cyrillic), makeLists(Script::Greek),
                                      makeLists(Script::Cjk)};
    return all[int(script)];
}

// Underscores in the lists above stand for blanks inside one entry.
QStringList withBlanks(QStringList list)
{
    // For example, "Lake_View_Drive" becomes "Lake View Drive"; an entry with no underscore is
    // returned unchanged.
    for (QString &s : list)
        s.replace(u'_', u' ');
    return list;
}

const QHash<QChar, QString> &transliteration()
{
    // Only lowercase letters are keys, so text must be lowered before its letters are looked up.
    static const QHash<QChar, QString> table = [] {
        QHash<QChar, QString> t;
        const QString cyr = QString::fromUtf8("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
        const char *lat[] = {"a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
                             "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya"};
        // Letter i of the string maps to entry i of the array. The array therefore needs at least
        // as many entries as the string has letters, 33 here.
        for (int i = 0; i < cyr.size(); ++i)
            t.insert(cyr[i], QString::fromLatin1(lat[i]));
        const QString greek = QString::fromUtf8("αβγδεζηθικλμνξοπρσςτυφχψω");
        const char *glat[] = {"a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l", "m", "n",
                              "x", "o", "p", "r", "s", "s", "t", "y", "f", "ch", "ps", "o"};
        // The Greek letters are paired the same way: 25 letters, both sigma forms included,
        // against 25 entries.
        for (int i = 0; i < greek.size(); ++i)
            t.insert(greek[i], QString::fromLatin1(glat[i]));
        return t;
    }();
    return table;
}

} // namespace

const QStringList &givenNames(Script script) { return lists(script).given; }
const QStringList &familyNames(Script script) { return lists(script).family; }

const QStringList &cities(Script script)
{
    // Built once per script from the cached lists, with underscores turned into blanks; indexed by
    // int(script) as in lists().
    static const QStringList all[] = {withBlanks(lists(Script::English).cities), withBlanks(lists(Script::Accented).cities),
                                      withBlanks(lists(Script::Cyrillic).cities), withBlanks(lists(Script::Greek).cities),
                                      withBlanks(lists(Script::Cjk).cities)};
    return all[int(script)];
}

const QStringList &streets(Script script)
{
    // Same construction and indexing as cities, applied to the street lists.
    static const QStringList all[] = {withBlanks(lists(Script::English).streets), withBlanks(lists(Script::Accented).streets),
                                      withBlanks(lists(Script::Cyrillic).streets), withBlanks(lists(Script::Greek).streets),
                                      withBlanks(lists(Script::Cjk).streets)};
    return all[int(script)];
}

const QStringList &countries(Script script)
{
    // Same construction and indexing as cities, applied to the country lists.
    static const QStringList all[] = {withBlanks(lists(Script::English).countries), withBlanks(lists(Script::Accented).countries),
                                      withBlanks(lists(Script::Cyrillic).countries), withBlanks(lists(Script::Greek).countries),
                                      withBlanks(lists(Script::Cjk).countries)};
    return all[int(script)];
}

const QStringList &words(Script script) { return lists(script).words; }

// One list shared by all scripts, with no per-script variant.
const QStringList &companyStems()
{
    static const QStringList list = split(
        "Acme Globex Initech Umbrella Stark Wayne Vertex Nimbus Orion Polaris Zenith Atlas Apex "
        "Summit Pioneer Horizon Quantum Vector Nova Aurora Titan Falcon Phoenix Crystal Delta Sigma "
        "Omega Alpha Northwind Contoso Fabrikam Tailspin Litware Adatum Proseware Lucerne Wingtip");
    return list;
}

const QStringList &companyForms()
{
    // Only blanks split, so entries with inner dots such as "Sp.z.o.o." stay one entry.
    static const QStringList list = split("Ltd Inc. LLC GmbH AG S.A. SARL Sp.z.o.o. s.r.o. AB ООО ЗАО ОАО Co. Group 株式会社");
    return list;
}

const QStringList &mailDomains()
{
    static const QStringList list = split("mail.ru yandex.ru gmail.com yahoo.com hotmail.com outlook.com aol.com "
                                          "gmx.de web.de orange.fr libero.it rambler.ru ukr.net otenet.gr qq.com");
    return list;
}

const QStringList &topLevelDomains()
{
    // Two-part suffixes such as "co.uk" are single entries.
    static const QStringList list = split("com net org ru de fr es pl cz se gr cn jp co.uk com.au");
    return list;
}

// Lowers the text, then walks it one character at a time. Blanks, hyphens and dots become a single
// dot, never at the start and never doubled. ł, ø and ß get fixed replacements, ASCII letters and
// digits stay, and Cyrillic and Greek letters go through the transliteration table. Other letters
// are decomposed, and only the Latin letters of the result are kept; trailing dots are removed
// last. For example, "Jean-Paul Dubois" gives "jean.paul.dubois" and "Rue de l'Église" gives
// "rue.de.leglise".
QString toAsciiLogin(const QString &text)
{
    const auto &table = transliteration();
    QString out;
    out.reserve(text.size() * 2);
    // Keeps a-z and 0-9 as they are and replaces a table letter with its Latin form. Any other
    // character adds nothing, including ASCII punctuation such as an apostrophe.
    auto addLetter = [&](QChar c) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out += c;
        else if (const auto it = table.constFind(c); it != table.constEnd())
            out += *it;
    };
    QString lower = text.toLower();
    // Done before the loop because the table maps single letters only: letter by letter, "ου"
    // would give "oy".
    lower.replace(QString::fromUtf8("ου"), QStringLiteral("ou"));   // the Greek digraph reads as one vowel
    for (QChar c : std::as_const(lower)) {
        if (c == u' ' || c == u'-' || c == u'.') {
            // "a - b" becomes "a.b": the blank, hyphen and blank add only one dot between them,
            // and a separator at the very start adds none.
            if (!out.isEmpty() && out.back() != u'.')
                out += u'.';
        } else if (c == u'ł') {
            out += u'l';
        } else if (c == u'ø') {
            out += u'o';
        } else if (c == u'ß') {
            out += QStringLiteral("ss");
        } else if (c.unicode() < 0x80 || table.contains(c)) {
            addLetter(c);
        } else {
            // accented letters lose their marks; letters without a Latin form are dropped
            for (QChar d : QString(c).normalized(QString::NormalizationForm_KD))
                addLetter(d);
        }
    }
    // A text ending in a separator, such as "Ivan ", would otherwise end in a dot.
    while (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

} // namespace qb::bench
