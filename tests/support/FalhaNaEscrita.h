// Failure injection for the operations that write several rows: a trigger on every table of
// the database counts each row inserted, updated or deleted (in a sequence, so that a write
// rolled back still counts) and raises on the Nth one once armed. Each write that stays
// (committed) leaves its table's name in a table of its own, and a snapshot of every table's
// rows shows what an operation left behind.
//
// CadaEscrita runs an operation with the failure armed at its 1st write, then its 2nd, and so
// on, until a run goes through without reaching the armed write: after each failed run no
// write may have stayed (nothing half written), and the caller checks what the user was told.
#pragma once

#include <gtest/gtest.h>

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>

namespace korva::test {

class FalhaNaEscrita {
public:
    // Creates the exception, the two sequences, the table of the writes that stayed and one
    // trigger on every other table of the database (committed). `conexao` gives the
    // connection to read and arm it through (the program's main connection is closed and
    // opened again by some of its routines).
    explicit FalhaNaEscrita(std::function<QSqlDatabase()> conexao) : conexao_(std::move(conexao))
    {
        executa(QStringLiteral("create exception E_FALHA_INJETADA 'Falha injetada na escrita'"));
        executa(QStringLiteral("create sequence GEN_FALHA_ESCRITAS"));
        executa(QStringLiteral("create sequence GEN_FALHA_ALVO"));
        // A write that stays leaves its table's name here; one rolled back takes its row along.
        executa(QStringLiteral("create table FALHA_ESCRITAS_FEITAS (TABELA varchar(63))"));
        const QString tabelas = QStringLiteral(
            "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
            "and RDB$VIEW_BLR is null and RDB$RELATION_TYPE = 0 and RDB$RELATION_NAME not in ('FALHA_ESCRITAS_FEITAS', 'TESTE_ESTOQUE_INSERIDO')");
        // All the triggers in one transaction.
        executa(QStringLiteral("execute block as declare variable t varchar(63); declare variable n integer = 0; begin "
                               "for %1 into :t do begin n = n + 1; "
                               "execute statement 'create trigger TR_FALHA_' || n || ' for \"' || t || '\" active "
                               "before insert or update or delete position 32000 as begin "
                               "if (gen_id(GEN_FALHA_ESCRITAS, 1) = gen_id(GEN_FALHA_ALVO, 0)) then begin "
                               "rdb$set_context(''USER_SESSION'', ''FALHA_TABELA'', ''' || t || '''); "
                               "exception E_FALHA_INJETADA; end "
                               "insert into FALHA_ESCRITAS_FEITAS (TABELA) values (''' || t || '''); end'; end end")
                    .arg(tabelas));
        QSqlQuery q(conexao_());
        EXPECT_TRUE(q.exec(tabelas + QStringLiteral(" order by 1"))) << q.lastError().text().toStdString();
        while (q.next()) tabelas_ << q.value(0).toString();
    }

    // From now on the `n`th write fails (0: none fails, the writes are only counted); the
    // writes that stayed before are forgotten.
    void Arma(long long n)
    {
        executa(QStringLiteral("delete from FALHA_ESCRITAS_FEITAS"));
        defineSequencia(QStringLiteral("GEN_FALHA_ESCRITAS"), 0);
        defineSequencia(QStringLiteral("GEN_FALHA_ALVO"), n);
        alvo_ = n;
    }
    // The writes counted since the last Arma (those rolled back included).
    long long Escritas() const { return valor(QStringLiteral("select gen_id(GEN_FALHA_ESCRITAS, 0) from RDB$DATABASE")); }
    // Whether the armed write was reached in the last run.
    bool Disparou() const { return alvo_ > 0 && Escritas() >= alvo_; }
    // The table of the write that failed (as the connection saw it last).
    QString TabelaDaFalha() const
    {
        QSqlQuery q(conexao_());
        return q.exec(QStringLiteral("select rdb$get_context('USER_SESSION', 'FALHA_TABELA') from RDB$DATABASE")) && q.next()
                   ? q.value(0).toString()
                   : QString();
    }
    // The tables with writes that stayed since the last Arma.
    QStringList Gravadas() const
    {
        QStringList r;
        QSqlQuery q(conexao_());
        EXPECT_TRUE(q.exec(QStringLiteral("select distinct TABELA from FALHA_ESCRITAS_FEITAS order by 1")))
            << q.lastError().text().toStdString();
        while (q.next()) r << q.value(0).toString().trimmed();
        return r;
    }

    // Every row of every table, as text, sorted within its table.
    QMap<QString, QStringList> Retrato() const
    {
        QMap<QString, QStringList> r;
        for (const QString& t : tabelas_) {
            QSqlQuery q(conexao_());
            q.setForwardOnly(true);
            EXPECT_TRUE(q.exec(QStringLiteral("select * from \"%1\"").arg(t))) << t.toStdString();
            QStringList linhas;
            const int colunas = q.record().count();
            while (q.next()) {
                QStringList campos;
                for (int i = 0; i < colunas; ++i) {
                    const QVariant v = q.value(i);
                    campos << (v.isNull() ? QStringLiteral("<null>")
                               : v.metaType().id() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                             : v.toString());
                }
                linhas << campos.join(QLatin1Char('|'));
            }
            linhas.sort();
            if (!linhas.isEmpty()) r.insert(t, linhas);
        }
        return r;
    }

    // The tables whose rows differ between two snapshots.
    static QStringList Diferencas(const QMap<QString, QStringList>& antes, const QMap<QString, QStringList>& depois)
    {
        QStringList d;
        QStringList nomes = antes.keys() + depois.keys();
        nomes.removeDuplicates();
        for (const QString& t : nomes)
            if (antes.value(t) != depois.value(t)) d << t;
        return d;
    }

private:
    void executa(const QString& sql)
    {
        QSqlQuery q(conexao_());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void defineSequencia(const QString& nome, long long valor)
    {
        // The sequence moves as the row is fetched.
        QSqlQuery q(conexao_());
        EXPECT_TRUE(q.exec(QStringLiteral("select gen_id(%1, %2 - gen_id(%1, 0)) from RDB$DATABASE").arg(nome).arg(valor))
                    && q.next() && q.value(0).toLongLong() == valor)
            << q.lastError().text().toStdString();
    }
    long long valor(const QString& sql) const
    {
        QSqlQuery q(conexao_());
        return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
    }

    std::function<QSqlDatabase()> conexao_;
    QStringList tabelas_;
    long long alvo_ = 0;
};

// Runs `operacao` with the failure armed at each of its writes in turn. After each run that
// reached the armed write, `aposFalha(n)` gets the write's number and the tables where writes
// stayed (none when the operation rolled everything back). Stops at the first run that did not
// reach it (that run went through: the caller checks its result) and gives back the number of
// writes that run made; stops as well after `limite` failed runs. The whole database is also
// compared with its snapshot taken before the first run: after the first failed run and after
// every 8th.
inline long long CadaEscrita(FalhaNaEscrita& falha, const std::function<void()>& operacao,
                             const std::function<void(long long n, const QStringList& mudaram)>& aposFalha,
                             long long limite = 200)
{
    const QMap<QString, QStringList> antes = falha.Retrato();
    for (long long n = 1; n <= limite; ++n) {
        falha.Arma(n);
        operacao();
        if (!falha.Disparou()) {
            const long long feitas = falha.Escritas();
            falha.Arma(0);
            return feitas;
        }
        const QStringList gravadas = falha.Gravadas();
        const QString tabela = falha.TabelaDaFalha();
        falha.Arma(0);
        SCOPED_TRACE(("the armed write: " + tabela).toStdString());
        aposFalha(n, gravadas);
        // The whole database as well, now and then (the rows of every table read again).
        if (n == 1 || n % 8 == 0) {
            const QStringList diferentes = FalhaNaEscrita::Diferencas(antes, falha.Retrato());
            EXPECT_TRUE(diferentes.isEmpty()) << "after the failure at write " << n << ": " << diferentes.join(',').toStdString();
        }
    }
    ADD_FAILURE() << "the operation still failed after " << limite << " armed writes";
    return -1;
}

}  // namespace korva::test
