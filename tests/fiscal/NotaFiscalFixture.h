// What the invoice form tests share: a new database of the current layout with company 1
// (state SP), suppliers, a carrier, the CFOP rows, the general settings, the scripted dialogs,
// a fixed clock and helpers that write notes and read the database.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "tests/support/DocumentosDeTeste.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "fiscal/uNotaFiscal.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace nota_teste {

// Gives each test its own database, data modules and fixed clock, then offers helpers to write
// rows, open the invoice form and read the results. A test usually writes its rows, opens
// TfNotaFiscal with abre() and checks either the form's datasets or the tables by SQL. SetUp
// depends on its order: the data modules must exist before DMClient and DMServer are used, and the
// settings must be written before they are loaded. This date is the clock's day and also the
// default date of notaRow, so notes written without a date are dated today.
inline const QDate kHoje(2026, 3, 10);

class NotaFiscalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        FormBaseHooks::Reset();
        // Set after Reset, so that the reset does not take these empty functions away; with them
        // the start and end of a wait do nothing in a test.
        FormBaseHooks::IniciaEspera() = [] {};
        FormBaseHooks::TerminaEspera() = [] {};
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        exec("update EMPRESA set UF = 'SP' where ID = 1");
        // "update or insert" works whether or not the new database already has the row.
        // Municipality 9001 is used by company 2, the carrier and each supplier, so it comes
        // before them.
        exec("update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
        exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO, UF) values (2, 'OUTRA LTDA', 'OUTRA', 9001, "
             "'2026-01-01', 'SP')");
        // notaRow and produtoDeTeste write CFOP 5.102 into their rows and rely on it being here.
        for (const char* c : {"5.102", "6.102", "7.102", "1.102"})
            exec("update or insert into CFOP (ID, TIPO, DESCRICAOLONGA) values (?, 'S', 'VENDA') matching (ID)", {c});
        exec("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (5, 'RAPIDO', 'RAPIDO LTDA', 9001, 'S')");
        // The suppliers cover the cases by state: 50 in the company's own state, 51 abroad ("EX"),
        // 52 and 53 in another state, the last being the one with PF_PJ "F".
        fornecedor(50, "DOCES FINOS", "SP", "J", "123");
        fornecedor(51, "IMPORTS INC", "EX", "J", "");
        fornecedor(52, "RIO LTDA", "RJ", "J", "");
        fornecedor(53, "JOSE DO RIO", "RJ", "F", "");
        exec("update CONFIGURACOES_GERAIS set INCLUIR_NF_JA_COM_NUMERO = 'N', SERIE_NFE_PRINCIPAL_EMPRESA = '1', SALVAR_LOG = 'S' "
             "where ID_EMPRESA = 1");
        // Loads company 1's settings after the update above. A test that changes this table later
        // must load them again for the new values to count.
        ConfigGerais::Carrega(1);
        DMClient->SelecionaEmpresa(1);
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        // The configuration is reached through GetInstance and not created here, so a value left
        // by an earlier test is cleared.
        cfg->Emit_Usar_NFe_Direto.clear();
    }
    void TearDown() override
    {
        // The form goes first, while the database and the data modules it reads still exist.
        form.reset();
        Clock::SetFixed(QDateTime());
        FormBaseHooks::Reset();
    }

    void fornecedor(int id, const char* nome, const char* uf, const char* pfpj, const char* ie)
    {
        // The state and the person type are bound in the order of the columns, the reverse of the
        // parameters. The id completes the CNPJ, so supplier 50 gets "11.222.333/0001-50" and
        // two-digit ids stay distinct.
        exec("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
             "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA, UF, INSESTADUAL, CNPJ) values (?, 0, ?, ?, 9001, ?, 0, 0, 1, 0, ?, ?, ?)",
             {id, QString::fromUtf8(nome), QString::fromUtf8(nome) + " SA", QString::fromLatin1(pfpj), QString::fromLatin1(uf),
              QString::fromLatin1(ie), QStringLiteral("11.222.333/0001-%1").arg(id)});
    }
    // A note written straight into the database.
    void notaRow(int id, const char* tipo = "E", const QVariant& status = "E", const QVariant& situacao = QVariant(),
                 const QDate& data = kHoje, int fornecedor = 50, const char* numero = "000000010", const char* bruto = "100",
                 const char* liquido = "90", int empresa = 1)
    {
        // The one date fills both the issue and the entry or exit date, and the series is always
        // '001'. Supplier, CFOP 5.102 and carrier 5 must be there already; an empty QVariant for
        // the situation is stored as null.
        exec("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, "
             "NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA) "
             "values (?, ?, ?, '5.102', 5, 1, ?, '001', ?, ?, ?, ?, ?, '10:00:00', ?, ?)",
             {id, empresa, fornecedor, QString::fromLatin1(numero), status, situacao, QString::fromLatin1(tipo), data, data,
              QString::fromLatin1(bruto), QString::fromLatin1(liquido)});
    }

    // The rows every product of these tests refers to: ICMS 900 at 18 %, unit 900, NCM 900,
    // brand 900 and sector 0.
    void tabelasDeProduto()
    {
        // Call this before produtoDeTeste, whose rows point to these ids.
        exec("insert into ICMS (ID, PORCICMS) values (900, 18)");
        exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN')");
        exec("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '9505.90.00', 'Artigos de festa')");
        exec("insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca Teste')");
        exec("update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
    }
    // Product `id` ("PRODUTO id", bar code "B-id", purchase 10, cost 8, sale 20) of product type `tipo`.
    void produtoDeTeste(int id, int tipo = 1)
    {
        // arg() replaces each %1 in the text, so id 7 gives ID 7, 'B-7', 'PRODUTO 7' and 'PRODUTO
        // 7 LONGO'; %2 then takes the product type.
        exec(QStringLiteral("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, "
                            "ID_PRODUTO_MARCA, ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, "
                            "ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST) values (%1, 0, 1, 900, 900, 900, 900, "
                            "'B-%1', 'PRODUTO %1', 'PRODUTO %1 LONGO', 10, 8, 20, 'S', '5.102', %2, 0, 'N', '0102')")
                 .arg(id)
                 .arg(tipo));
    }

    TfNotaFiscal& abre(const char* tipo = "Entrada")
    {
        // On a second call the new form is built before the old one is destroyed, so both exist
        // for a moment on the same datasets. References from an earlier call are then no longer
        // valid.
        form = std::make_unique<TfNotaFiscal>(QString::fromLatin1(tipo), nullptr);
        form->SetNameMenuAction(QString::fromLatin1(tipo) == "Saida" ? "ac_mov_nfsaida" : "ac_mov_nfentrada");
        form->resize(1366, 738);
        form->show();
        // Runs the events that showing the form has queued, so the test gets a form that is
        // already displayed.
        QApplication::processEvents();
        return *form;
    }
    TClientDataSet& nota() { return *DMClient->cdsNotaFiscal; }
    TClientDataSet& lista() { return *DMClient->cdsNotaFiscalRel_Resumido; }
    QString campo(const char* c) { return nota().FieldByName(c).AsString(); }
    // A closed dataset gives an empty list. Otherwise the loop leaves the cursor at the end, so a
    // test that needs a current row must place it again.
    QList<int> ids()
    {
        QList<int> l;
        TClientDataSet& d = lista();
        if (!d.Active()) return l;
        for (d.First(); !d.Eof(); d.Next()) l << d.FieldByName("ID").AsInteger();
        return l;
    }

    // A failed ASSERT here marks the test as failed but only leaves this helper; the test body
    // goes on with its next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    void exec(const QStringList& sqls)
    {
        for (const QString& sql : sqls) exec(sql);
    }
    // Returns an invalid QVariant when the query fails or finds no row, which reads as 0 or as an
    // empty text. Byte arrays are turned into text so they can be compared as strings.
    QVariant value(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec() || !q.next()) return QVariant();
        QVariant v = q.value(0);
        if (v.metaType().id() == QMetaType::QByteArray) v = QString::fromUtf8(v.toByteArray());
        return v;
    }
    // Takes the text that follows "from", with or without a where clause. A query that fails also
    // reads as 0, so a check for zero depends on correct table and column names.
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        return value("select count(*) from " + fromWhere, values).toInt();
    }
    // The texts come in the order shown and pile up over the whole test, unless the test clears
    // the list.
    QStringList mensagens() const
    {
        QStringList l;
        for (const auto& s : dialogs.service->shown) l << s.text;
        return l;
    }

    // Members are destroyed in reverse order: the form, then the database, then the scripted
    // dialogs, so each outlives what may still use it.
    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfNotaFiscal> form;
};

}  // namespace nota_teste
