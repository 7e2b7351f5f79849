// A small reader of the NF-e TXT layout (version 3.10) for the tests, written from the
// layout's record tables and not from the writer: it splits the CR LF lines and the pipes,
// checks each record's code, field count and the form of every field (the width of the
// fixed-width texts, the decimals of the numbers, the dates), the order of the records and
// their conditions, and recomputes the access key and its check digit.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <functional>

namespace leitor_txt {

// One record of the file: its code and its fields (without the final empty piece).
struct Registro {
    QString codigo;
    QStringList campos;
    // Counted from 1. It stays 0 in the empty record that primeiro returns when nothing matches.
    int linha = 0;
};

// Records are kept even when they have errors, so a test can look at the contents of a refused
// file. Only the error list decides ok().
struct Resultado {
    QStringList erros;
    QList<Registro> registros;
    bool ok() const { return erros.isEmpty(); }
    // The records of that code, in file order.
    QList<Registro> todos(const QString& codigo) const
    {
        QList<Registro> l;
        for (const Registro& r : registros)
            if (r.codigo == codigo) l << r;
        return l;
    }
    // An absent code gives a record with an empty codigo and no fields. Callers must check for
    // that, or read with campos.value(), before indexing.
    Registro primeiro(const QString& codigo) const
    {
        for (const Registro& r : registros)
            if (r.codigo == codigo) return r;
        return Registro{};
    }
    QStringList codigos() const
    {
        QStringList l;
        for (const Registro& r : registros) l << r.codigo;
        return l;
    }
};

// Field forms: "T60", "R3", "Z14", "ZR8" fixed-width texts; "N2", "N4", "N0" numbers;
// "N2?" and "R1?" the form or an empty field; "D" date, "DH" date-time, "E" empty,
// "*" anything without a line break.
inline const QMap<QString, QStringList>& Layout()
{
    // Built once, on the first call, and shared afterwards. The number of forms in an entry is
    // also the field count that Le demands of the record.
    static const QMap<QString, QStringList> m = [] {
        auto rep = [](const char* f, int n) {
            QStringList l;
            for (int i = 0; i < n; ++i) l << QString::fromLatin1(f);
            return l;
        };
        auto L = [](std::initializer_list<const char*> f) {
            QStringList l;
            for (const char* c : f) l << QString::fromLatin1(c);
            return l;
        };
        QMap<QString, QStringList> t;
        t["NOTAFISCAL"] = L({"1"});
        t["A"] = L({"3.10", "ID", "E"});
        // Twenty-three fields. The key check at the end of Le reads them by position, so inserting
        // or moving one here means changing those indexes too.
        t["B"] = L({"Z2", "Z8", "T60", "Z1", "T2", "T3", "T9", "DH", "DH", "Z1", "Z1", "T9", "T1", "T1", "T1", "T1",
                    "T1", "ZR1", "ZR1", "T1", "T20", "E", "E"});
        t["C"] = L({"T60", "T60", "T14", "T14", "T14", "T7", "T1"});
        t["C02"] = L({"Z14"});
        t["C02a"] = L({"Z11"});
        t["C05"] = rep("T60", 6) + L({"T2", "Z8", "T4", "T60", "T14"});
        t["D"] = L({"T14", "T60", "T60", "T60", "T14", "T2", "T60", "D", "N2", "T60", "D"});
        t["E"] = L({"T60", "T1", "T14", "T9", "T15", "T60"});
        t["E02"] = L({"Z14"});
        t["E03"] = L({"Z11"});
        t["E05"] = rep("T60", 4) + L({"T7", "T60", "T2", "ZR8", "T4", "T60", "T14"});
        t["F"] = t["G"] = rep("T60", 4) + L({"T7", "T60", "T2"});
        t["F02"] = t["G02"] = L({"T14"});
        t["H"] = L({"R3", "E"});
        t["I"] = L({"R60", "R14", "R120", "R8", "R3", "R4", "R6", "N4", "N4", "N2", "R14", "R6", "N4", "N4", "N2?", "N2?",
                    "N2?", "N2?", "R1", "R15", "R6", "E"});
        t["I18"] = L({"R12", "D", "R60", "R2", "D", "R60"});
        t["I25"] = L({"R3", "R3", "R60", "N2"});
        // Group headers without fields: the line is just the code and one pipe, such as "M|". The
        // empty list makes them known records with a count of zero, unlike a code missing from the
        // table.
        t["M"] = t["N"] = t["Q"] = t["S"] = t["W"] = t["Y"] = QStringList();
        // This run of six fields recurs in several ICMS records. N09, for example, has 3 + 4 + 6 +
        // 2 = 15 fields.
        const QStringList st = L({"Z1"}) + rep("N2", 5);
        t["N02"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 3);
        t["N03"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 3) + st;
        t["N04"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 6);
        t["N05"] = L({"R1", "ZR2"}) + st + rep("N2", 2);
        t["N06"] = L({"R1", "ZR2", "N2?", "R1?"});
        t["N07"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 7);
        t["N08"] = L({"R1", "ZR2", "N2", "N2"});
        t["N09"] = t["N10"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 4) + st + rep("N2", 2);
        t["N10a"] = L({"R1", "ZR2", "Z1"}) + rep("N2", 4) + st + L({"N2", "R2"});
        t["N10b"] = L({"R1", "ZR2"}) + rep("N2", 4);
        t["N10c"] = L({"R1", "Z3", "N2", "N2"});
        t["N10d"] = L({"R1", "Z3"});
        t["N10e"] = L({"R1", "Z3"}) + st + rep("N2", 2);
        t["N10f"] = L({"R1", "Z3"}) + st;
        t["N10g"] = L({"R1", "Z3", "N2", "N2"});
        t["N10h"] = L({"R1", "Z3", "Z1"}) + rep("N2", 4) + st + rep("N2", 2);
        t["O"] = L({"R5", "R14", "R60", "R12", "R3"});
        t["O07"] = L({"T2", "N2"});
        t["O08"] = L({"T2"});
        t["O10"] = rep("N2", 2);
        t["O11"] = rep("N2", 3);
        t["P"] = rep("N2", 4);
        t["Q02"] = t["Q03"] = L({"R2"}) + rep("N2", 3);
        t["Q04"] = t["Q05"] = L({"R2"});
        t["Q07"] = rep("N2", 3);
        t["Q10"] = rep("N2", 2);
        t["R"] = rep("N2", 1);
        t["R02"] = rep("N2", 2);
        t["R04"] = rep("N2", 3);
        t["S02"] = t["S03"] = L({"R2"}) + rep("N2", 3);
        t["S04"] = L({"R2"});
        t["S05"] = L({"R2", "N2"});
        t["S07"] = t["S09"] = rep("N2", 2);
        t["T"] = rep("N2", 1);
        t["T02"] = t["T04"] = rep("N2", 2);
        t["U"] = rep("N2", 3) + L({"R7", "R4", "R1"});
        t["W02"] = rep("N2", 16);
        t["W17"] = rep("N2", 5);
        t["W23"] = rep("N2", 7);
        t["X"] = L({"T1"});
        t["X03"] = L({"T60", "T14", "T60", "T60", "T2"});
        t["X04"] = L({"T14"});
        t["X05"] = L({"T11"});
        t["X11"] = rep("N2", 4) + L({"T4", "T7"});
        t["X18"] = L({"T7", "T2", "T20"});
        t["X26"] = L({"T15", "T60", "T60", "T60", "N0", "N0", "T60"});
        t["Y02"] = L({"T60", "N2", "N2", "N2"});
        t["Y07"] = L({"T60", "D", "N2"});
        t["YA"] = L({"Z2", "N2", "E", "Z14?", "Z2?", "T20?"});  // 3.10: no indicator (record B has it)
        t["Z"] = L({"T2000", "T5000"});
        t["Z04"] = L({"T20", "T60"});
        t["Z10"] = L({"T60", "T1"});
        t["ZA"] = rep("*", 3);
        return t;
    }();
    return m;
}

// Empty when the field has the form; otherwise why not.
inline QString ConfereCampo(const QString& forma, const QString& v)
{
    // Captures the kind, the width and the optional mark. ZR is a kind of its own and not Z
    // followed by a letter.
    static const QRegularExpression larg(QStringLiteral("^(T|R|ZR|Z)(\\d+)(\\?)?$"));
    static const QRegularExpression num(QStringLiteral("^N(\\d)(\\?)?$"));
    if (forma == QLatin1String("E")) return v.isEmpty() ? QString() : QStringLiteral("deveria ser vazio");
    if (forma == QLatin1String("*")) return QString();
    if (forma == QLatin1String("1") || forma == QLatin1String("3.10"))
        return v == forma ? QString() : QStringLiteral("deveria ser ") + forma;
    if (forma == QLatin1String("ID"))
        return QRegularExpression(QStringLiteral("^NFe\\d{44}$")).match(v).hasMatch() ? QString()
                                                                                      : QStringLiteral("chave inválida");
    // Checks the shape alone, not whether the day exists in the calendar. The date-time form below
    // also demands the offset from UTC.
    if (forma == QLatin1String("D"))
        return QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(v).hasMatch() ? QString()
                                                                                               : QStringLiteral("data inválida");
    if (forma == QLatin1String("DH"))
        return QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}[-+]\\d{2}:\\d{2}$")).match(v).hasMatch()
                   ? QString()
                   : QStringLiteral("data e hora inválida");
    auto m = num.match(forma);
    if (m.hasMatch()) {
        if (m.captured(2) == QLatin1String("?") && v.isEmpty()) return QString();
        const int casas = m.captured(1).toInt();
        // The decimals must match exactly and the separator is a point: for N2, "12.50" passes
        // while "12.5" and "12,50" do not. N0 takes no point at all.
        const QString re = casas == 0 ? QStringLiteral("^-?\\d+$") : QStringLiteral("^-?\\d+\\.\\d{%1}$").arg(casas);
        if (!QRegularExpression(re).match(v).hasMatch()) return QStringLiteral("número sem %1 decimais").arg(casas);
        // Refuses "-0.00" but lets "-0.01" through, since a digit from 1 to 9 makes it a real
        // negative value.
        if (v.startsWith(QLatin1Char('-')) && !QRegularExpression(QStringLiteral("[1-9]")).match(v).hasMatch())
            return QStringLiteral("zero negativo");
        return QString();
    }
    m = larg.match(forma);
    if (!m.hasMatch()) return QStringLiteral("forma desconhecida ") + forma;
    if (m.captured(3) == QLatin1String("?") && v.isEmpty()) return QString();
    const int n = m.captured(2).toInt();
    // The width is exact, not a maximum: "ABC" in a T60 field needs 57 blanks to be accepted. One
    // byte of the file became one character, so this also counts bytes.
    if (v.size() != n) return QStringLiteral("largura %1 em vez de %2").arg(v.size()).arg(n);
    for (QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c.isLower()) return QStringLiteral("caractere fora do layout");
    // Beyond width and characters, T and R are treated alike: which side the blanks are on is not
    // checked. Only the zero-filled kinds are looked at further, Z at its start and ZR at its end.
    const QString tipo = m.captured(1);
    // A zero-filled field is never filled with blanks.
    if (tipo == QLatin1String("Z") && v.startsWith(QLatin1Char(' ')) && n > 0) return QStringLiteral("preenchido com brancos");
    if (tipo == QLatin1String("ZR") && v.endsWith(QLatin1Char(' ')) && n > 0) return QStringLiteral("preenchido com brancos");
    return QString();
}

// The NF-e check digit of 43 digits (weights 2 to 9 from the right; 11 minus the remainder,
// 0 for remainders 0 and 1).
inline int DigitoChave(const QString& digitos)
{
    // For the digits "12" the sum is 2*2 + 1*3 = 7, so the result is 11 - 7 = 4. For "6" it is 12,
    // which leaves remainder 1 and gives 0.
    int soma = 0, peso = 2;
    for (int i = int(digitos.size()) - 1; i >= 0; --i) {
        soma += digitos[i].digitValue() * peso;
        // After 9 the weight returns to 2, so the ninth digit from the right weighs the same as
        // the first.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// Checks the lines of a file (bytes as written, Windows-1252, CR LF).
inline Resultado Le(const QByteArray& bytes)
{
    Resultado res;
    auto erro = [&res](int linha, const QString& t) { res.erros << QStringLiteral("linha %1: %2").arg(linha).arg(t); };
    if (!bytes.endsWith("\r\n")) erro(0, QStringLiteral("o arquivo não termina com CR LF"));
    QList<QByteArray> linhas = bytes.split('\n');
    // A file ending in a line break leaves an empty piece after the split; kept, it would be
    // reported as a bad line.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    const auto& layout = Layout();
    for (int i = 0; i < linhas.size(); ++i) {
        QByteArray b = linhas[i];
        // A line without CR is reported but still parsed, so that one wrong ending does not hide
        // errors in its fields.
        if (!b.endsWith('\r')) { erro(i + 1, QStringLiteral("sem CR LF")); } else b.chop(1);
        if (b.contains('\r')) erro(i + 1, QStringLiteral("CR dentro da linha"));
        const QString s = QString::fromLatin1(b);
        // Such a line never becomes a record, so the order check below may report it a second time
        // as missing.
        if (!s.endsWith(QLatin1Char('|'))) { erro(i + 1, QStringLiteral("não termina com |")); continue; }
        QStringList p = s.split(QLatin1Char('|'));
        p.removeLast();
        // Braces evaluate from left to right, so the code is taken off the list before the rest is
        // copied as the fields. Parentheses would not guarantee that order.
        Registro r{p.takeFirst(), p, i + 1};
        // Stored before the checks on code and count, so the order check sees each record that
        // could be split, right or wrong.
        res.registros << r;
        auto it = layout.find(r.codigo);
        if (it == layout.end()) { erro(r.linha, QStringLiteral("registro desconhecido ") + r.codigo); continue; }
        // With a different count the positions no longer correspond, and a longer record would
        // read past the end of its forms; the field checks are therefore skipped.
        if (it->size() != r.campos.size()) {
            erro(r.linha, QStringLiteral("%1 com %2 campos em vez de %3").arg(r.codigo).arg(r.campos.size()).arg(it->size()));
            continue;
        }
        for (int c = 0; c < r.campos.size(); ++c) {
            const QString e = ConfereCampo(it->at(c), r.campos[c]);
            if (!e.isEmpty()) erro(r.linha, QStringLiteral("%1 campo %2: %3").arg(r.codigo).arg(c + 1).arg(e));
        }
    }

    // ---- order and conditions
    const QList<Registro>& R = res.registros;
    // Position of the next record not yet accounted for. The helpers below move it forward only
    // when a code matches, so the calls that follow spell out the order of the layout.
    int k = 0;
    auto em = [&](const char* c) { return k < R.size() && R[k].codigo == QLatin1String(c); };
    // On a mismatch the position stays put, so a single missing record costs one error and the
    // next call looks at the same record again. An unexpected record, in contrast, makes each
    // later required code fail.
    auto exige = [&](const char* c) {
        if (em(c)) { ++k; return true; }
        erro(k < R.size() ? R[k].linha : -1, QStringLiteral("esperado %1, veio %2").arg(QLatin1String(c), k < R.size() ? R[k].codigo : QStringLiteral("o fim")));
        return false;
    };
    auto opcional = [&](const char* c) { if (em(c)) { ++k; return true; } return false; };
    // Takes at most one of the alternatives. Finding none is not an error here; the caller decides
    // whether the choice was compulsory.
    auto umDe = [&](std::initializer_list<const char*> cs) {
        for (const char* c : cs) if (opcional(c)) return true;
        return false;
    };
    exige("NOTAFISCAL"); exige("A");
    // Must be read before B is consumed, because the position then moves on. The payment records
    // need the model much later.
    const QString modelo = em("B") ? R[k].campos.value(4).trimmed() : QString();
    exige("B"); exige("C");
    if (!umDe({"C02", "C02a"})) erro(-1, QStringLiteral("falta C02 ou C02a"));
    exige("C05");
    opcional("D");
    exige("E");
    if (!umDe({"E02", "E03"})) erro(-1, QStringLiteral("falta E02 ou E03"));
    // Remembers where E05 should be, for the check on foreign recipients at the end. If it is
    // missing this points to another record, which is why the code is compared again there.
    const int e05 = k;
    exige("E05");
    if (opcional("F")) exige("F02");
    if (opcional("G")) exige("G02");
    int itens = 0;
    while (em("H")) {
        ++itens;
        const Registro h = R[k];
        // Items must be numbered 1, 2, 3 without gaps. The field is padded with blanks to three
        // characters, so it is trimmed first.
        if (h.campos.value(0).trimmed() != QString::number(itens)) erro(h.linha, QStringLiteral("item fora de ordem"));
        ++k;
        exige("I");
        if (opcional("I18")) exige("I25");
        exige("M"); exige("N");
        if (!umDe({"N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N10a", "N10b", "N10c", "N10d", "N10e",
                   "N10f", "N10g", "N10h"}))
            erro(-1, QStringLiteral("item %1 sem registro de ICMS").arg(itens));
        // O07 calls for one of its two amount records. O08 is tried only when O07 is absent, and
        // having neither is accepted.
        if (opcional("O")) {
            if (opcional("O07")) { if (!umDe({"O10", "O11"})) erro(-1, QStringLiteral("O07 sem O10/O11")); }
            else opcional("O08");
        }
        opcional("P");
        exige("Q");
        if (opcional("Q05")) { if (!umDe({"Q07", "Q10"})) erro(-1, QStringLiteral("Q05 sem Q07/Q10")); }
        else umDe({"Q02", "Q03", "Q04"});
        if (opcional("R")) { if (!umDe({"R02", "R04"})) erro(-1, QStringLiteral("R sem R02/R04")); }
        exige("S");
        if (opcional("S05")) { if (!umDe({"S07", "S09"})) erro(-1, QStringLiteral("S05 sem S07/S09")); }
        else umDe({"S02", "S03", "S04"});
        if (opcional("T")) { if (!umDe({"T02", "T04"})) erro(-1, QStringLiteral("T sem T02/T04")); }
        opcional("U");
    }
    exige("W"); exige("W02");
    umDe({"W17", "W23"});
    exige("X");
    if (opcional("X03")) { if (!umDe({"X04", "X05"})) erro(-1, QStringLiteral("X03 sem X04/X05")); }
    opcional("X11");
    if (opcional("X18")) exige("X26");
    exige("Y");
    // Takes any number of the two in any mixture. It ends because each success moves the position
    // forward.
    while (umDe({"Y02", "Y07"})) {}
    // In 3.10 the payment group is the NFC-e's; an NF-e carrying it is refused (768).
    while (em("YA")) {
        if (modelo != QLatin1String("65")) erro(R[k].linha, QStringLiteral("YA numa NF-e de modelo ") + modelo);
        ++k;
    }
    exige("Z");
    umDe({"Z04", "Z10"});
    // A recipient in state EX makes ZA compulsory. For others ZA is not consumed, so its presence
    // is reported as an extra record.
    const bool exterior = e05 < R.size() && R[e05].codigo == QLatin1String("E05") && R[e05].campos.value(6) == QLatin1String("EX");
    if (exterior) exige("ZA");
    // Reports just the first record left over; what follows it is not listed.
    if (k != R.size()) erro(k < R.size() ? R[k].linha : -1, QStringLiteral("registro a mais: ") + (k < R.size() ? R[k].codigo : QString()));

    // ---- the key
    const Registro a = res.primeiro(QStringLiteral("A"));
    const Registro b = res.primeiro(QStringLiteral("B"));
    const QString chave = a.campos.value(1).mid(3);
    // The comparisons index fields directly, so they run only when the key and record B have their
    // full size. Otherwise the errors already collected tell why.
    if (chave.size() == 44 && b.campos.size() == 23) {
        if (DigitoChave(chave.left(43)) != chave.right(1).toInt()) erro(a.linha, QStringLiteral("dígito da chave errado"));
        if (chave.mid(0, 2) != b.campos[0]) erro(b.linha, QStringLiteral("cUF difere da chave"));
        if (chave.mid(20, 2) != b.campos[4].trimmed()) erro(b.linha, QStringLiteral("mod difere da chave"));
        // Compared as numbers because the padding differs: the key holds "001" where the field
        // holds "1" and blanks. The same goes for the note number.
        if (chave.mid(22, 3).toInt() != b.campos[5].trimmed().toInt()) erro(b.linha, QStringLiteral("série difere da chave"));
        if (chave.mid(25, 9).toLongLong() != b.campos[6].trimmed().toLongLong()) erro(b.linha, QStringLiteral("número difere da chave"));
        if (chave.mid(34, 1) != b.campos[13]) erro(b.linha, QStringLiteral("tpEmis difere da chave"));
        if (chave.mid(35, 8) != b.campos[1]) erro(b.linha, QStringLiteral("cNF difere da chave"));
        if (chave.mid(43, 1) != b.campos[14]) erro(b.linha, QStringLiteral("cDV difere da chave"));
        // An issue date starting with 2018-11 must give 1811 in the key: the year's last two
        // digits, then the month.
        if (chave.mid(4, 2) != b.campos[7].mid(5, 2) || chave.mid(2, 2) != b.campos[7].mid(2, 2))
            erro(b.linha, QStringLiteral("AAMM difere de dhEmi"));
        // Only an issuer with C02 is compared; a file with C02a instead has no such record and
        // skips this check.
        const Registro c02 = res.primeiro(QStringLiteral("C02"));
        if (!c02.codigo.isEmpty() && chave.mid(6, 14) != c02.campos.value(0)) erro(c02.linha, QStringLiteral("CNPJ difere da chave"));
    }
    return res;
}

// A file that does not open gives a result with one error and no records, so ok() is false. It is
// opened without text mode, which could translate the CR LF pairs that Le has to verify.
inline Resultado LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        Resultado r;
        r.erros << QStringLiteral("não abriu ") + caminho;
        return r;
    }
    return Le(f.readAll());
}

}  // namespace leitor_txt
