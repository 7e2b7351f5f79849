/*
 * Builds condition fragments whose values travel as bound markers, and checks the parts of a query
 * that cannot be bound, column names and orders, against a list the routine supplies. CondicaoLike
 * binds the pattern PadraoLike makes, and the ListaIDs overload for int widens its list and hands
 * it to the qint64 one, which writes the text. A refused column or order is reported in a dialog
 * here, so the caller only has to stop.
 */
#include "data/SqlParametros.h"

#include "platform/DialogService.h"

#include <QRegularExpression>
#include <algorithm>

namespace SqlParametros {

QDateTime InicioDoDia(const QDate& dia) { return QDateTime(dia, QTime(0, 0, 0)); }

QDateTime FimDoDia(const QDate& dia) { return QDateTime(dia, QTime(23, 59, 59, 999)); }

SqlFragment PeriodoDias(const QString& coluna, const QDate& inicio, const QDate& fim)
{
    // The upper bound is exclusive, at the next day's midnight, so no fraction of the last second
    // is lost: 1 to 3 March gives >= 1 March 00:00 and < 4 March 00:00.
    return SqlFragment(QStringLiteral("%1 >= ? and %1 < ?").arg(coluna),
                       {InicioDoDia(inicio), InicioDoDia(fim.addDays(1))});
}

QString PadraoLike(const QString& texto, bool inicio)
{
    QString literal;
    literal.reserve(texto.size() + 2);
    for (QChar c : texto) {
        // The escape goes before the character it protects, the backslash itself included; a typed
        // 10% becomes 10\%% when inicio is true and %10\%% when not.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) literal += QLatin1Char('\\');
        literal += c;
    }
    const QString fim = literal + QLatin1Char('%');
    return inicio ? fim : QLatin1Char('%') + fim;
}

SqlFragment CondicaoLike(const QString& expressao, const QString& texto, bool inicio)
{
    return SqlFragment(QStringLiteral(" and ") + expressao + QStringLiteral(" like ? escape '\\'"), {PadraoLike(texto, inicio)});
}

QString ColunaPermitida(const QString& nome, const QStringList& permitidas, const QString& rotina)
{
    const QString n = nome.trimmed();
    // The list's own spelling is returned, not the caller's; an empty name is refused even if the
    // list holds an empty entry.
    for (const QString& p : permitidas)
        if (!n.isEmpty() && p.compare(n, Qt::CaseInsensitive) == 0) return p;
    Dialogs().MessageDlg(QStringLiteral("Atenção... Campo não permitido na consulta \"%1\": %2").arg(rotina, nome),
                         MsgType::Warning, mbOK);
    return QString();
}

bool OrdemPermitida(const QString& sOrdem, const QStringList& permitidas, const QString& rotina, QString* ordem)
{
    auto aceita = [&] {
        const QString t = sOrdem.simplified();
        if (t.isEmpty()) return true;
        static const QRegularExpression inicio(QStringLiteral("^order\\s+by\\s+"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = inicio.match(t);
        if (!m.hasMatch()) return false;
        // From "order by NOME desc, ID" the items NOME desc and ID are left to check. An empty
        // item, as a doubled or trailing comma gives, or a third word in one refuses the whole
        // order.
        const QStringList itens = t.mid(m.capturedLength()).split(QLatin1Char(','));
        for (const QString& item : itens) {
            const QStringList partes = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (partes.isEmpty() || partes.size() > 2) return false;
            if (!permitidas.contains(partes[0], Qt::CaseInsensitive)) return false;
            if (partes.size() == 2 && partes[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) != 0
                && partes[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) != 0)
                return false;
        }
        return true;
    };
    if (aceita()) {
        // The fragment goes out as received, not the simplified copy that was checked; on refusal
        // *ordem keeps its former value.
        if (ordem) *ordem = sOrdem;
        return true;
    }
    Dialogs().MessageDlg(QStringLiteral("Atenção... Ordem não permitida na consulta \"%1\": %2").arg(rotina, sOrdem.trimmed()),
                         MsgType::Warning, mbOK);
    return false;
}

SqlFragment ListaIDs(const QString& coluna, const QList<qint64>& ids)
{
    if (ids.isEmpty()) return SqlFragment(QStringLiteral("1 = 0"));
    // The server spends its time preparing a statement on each term of a list, so a run of
    // consecutive identifiers (the rows one routine has just inserted) goes as one range.
    QList<qint64> ordenados = ids;
    // Runs are found by comparing neighbours, so the order matters, and a repeat would break one:
    // 5, 6, 6, 7 would give two short runs instead of 5 to 7.
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    constexpr int kFaixa = 3;  // a shorter run stays in the list
    QStringList termos;
    QVariantList valores;
    QList<qint64> soltos;
    for (int i = 0; i < ordenados.size();) {
        int j = i + 1;
        while (j < ordenados.size() && ordenados[j] == ordenados[j - 1] + 1) ++j;
        // Here j is one past the run's end. From 5, 6, 7, 10, 12 the run 5 to 7 becomes one range
        // with the values 5 and 7, while 10 and 12 go to soltos.
        if (j - i >= kFaixa) {
            termos << QStringLiteral("%1 between ? and ?").arg(coluna);
            valores << QVariant(ordenados[i]) << QVariant(ordenados[j - 1]);
        } else {
            for (int k = i; k < j; ++k) soltos << ordenados[k];
        }
        i = j;
    }
    // Firebird takes at most 1500 terms in one IN list.
    constexpr int kGrupo = 1000;
    // Markers are positional: the range values are already in valores, so the lists must follow
    // the ranges in the text too. 2500 loose identifiers give lists of 1000, 1000 and 500.
    for (int i = 0; i < soltos.size(); i += kGrupo) {
        QStringList marcas;
        for (int j = i; j < std::min<int>(i + kGrupo, int(soltos.size())); ++j) {
            marcas << QStringLiteral("?");
            valores << QVariant(soltos[j]);
        }
        termos << QStringLiteral("%1 in (%2)").arg(coluna, marcas.join(QStringLiteral(", ")));
    }
    if (termos.size() == 1) return SqlFragment(termos.first(), valores);
    // Without the parentheses, an "and" beside this fragment would bind tighter than its "or".
    return SqlFragment(QStringLiteral("(") + termos.join(QStringLiteral(" or ")) + QStringLiteral(")"), valores);
}

SqlFragment ListaIDs(const QString& coluna, const QList<int>& ids)
{
    QList<qint64> l;
    l.reserve(ids.size());
    for (int i : ids) l << i;
    return ListaIDs(coluna, l);
}

bool ParseListaIDs(const QString& texto, QList<qint64>& ids)
{
    ids.clear();
    // Empty parts are skipped: 5,,9 gives 5 and 9, and an empty text gives true with no
    // identifiers. A part of blanks alone still fails.
    const QStringList partes = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& p : partes) {
        bool ok = false;
        const qint64 v = p.trimmed().toLongLong(&ok);
        if (!ok) { ids.clear(); return false; }
        ids << v;
    }
    return true;
}

}  // namespace SqlParametros
