// What the receipt form tests share: a new database of the current layout with company 1
// (state SP), a salesperson, a payment form, clients, the local settings file of the
// computer, the scripted dialogs, a fixed clock and helpers that write receipts and read
// the database.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/TitulosDeTeste.h"
#include "tests/sales/HojeTeste.h"
#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "sales/uNFCupom.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace cupom_teste {

using vendas_teste::kHoje;

class NFCupomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::SetFixed(QDateTime(kHoje, QTime(10, 20, 30)));
        FormBaseHooks::Reset();
        FormBaseHooks::IniciaEspera() = [] {};
        FormBaseHooks::TerminaEspera() = [] {};
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        DMClient->NomeUsuario = QStringLiteral("ADMINISTRADOR");
        DMClient->bModuloEventos = true;
        exec("update EMPRESA set UF = 'SP', ENDERECO = 'RUA DAS FESTAS', ENDERECONUM = '10' where ID = 1");
        exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'CONSUMIDOR') matching (ID)");
        exec("update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
        exec("insert into EMPRESA (ID, RAZAOSOCIAL, NOMEFANTASIA, ID_MUNICIPIO, DTCADASTRO, UF) values (2, 'OUTRA LTDA', 'OUTRA', 9001, "
             "'2026-01-01', 'SP')");
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1, ID_MUNICIPIO, ATIVO) values (7, 1, 'VENDEDORA', '1111', 9001, 'S')");
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1, ID_MUNICIPIO, ATIVO) values (8, 1, 'OUTRO VENDEDOR', '2222', 9001, 'S')");
        for (const char* v : {"1, 1, 'A VISTA'", "2, 2, 'OUTRA EMPRESA'"})
            exec(QStringLiteral("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS, FORMACALCULO, DATA_ALT, "
                                "GERACREDIARIO, ATIVO, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (%1, 'N', 1, '0/', "
                                "'2026-01-01', 'N', 'S', 'S', 1)")
                     .arg(QString::fromLatin1(v)));
        exec("insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1, ID_MUNICIPIO, ATIVO) values (7, 2, 'VENDEDORA 2', '1111', 9001, 'S')");
        cliente(300, "MARIA DA FESTA", "SP", "F");
        cliente(300, "MARIA OUTRA EMPRESA", "SP", "F", "S", "", 2);
        exec("update CONFIGURACOES_GERAIS set USARANALISECLIENTECUPOM = 'N', INCLUIR_NF_JA_COM_NUMERO = 'N', "
             "SERIE_NFE_PRINCIPAL_EMPRESA = '1', CFOPDEVOLUCAO = '1.202', SALVAR_LOG = 'S' where ID_EMPRESA = 1");
        exec("delete from LOG");
        ConfigGerais::Carrega(1);
        ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n");
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        cfg->Emit_Usar_NFCe.clear();
        cfg->Emit_Usar_NFe_Direto.clear();
    }
    void TearDown() override
    {
        form.reset();
        Clock::SetFixed(QDateTime());
        FormBaseHooks::Reset();
    }

    void ini(const QString& conteudo)
    {
        QFile f(QDir(ProgramFolder()).filePath(QStringLiteral("ConfigCaminhos.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo.toUtf8());
    }
    void cliente(int id, const char* nome, const char* uf, const char* pfpj, const char* ativo = "S", const char* ie = "",
                 int empresa = 1, int vendedor = 7)
    {
        exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, "
             "UF, IE, CPF, CNPJ, RG) values (?, ?, ?, ?, 0, ?, 9001, ?, '1990-01-01', ?, 9001, 9001, 0, 0, 0, 0, 1, ?, ?, "
             "'123.456.789-00', '12.345.678/0001-90', 'RG-778899')",
             {id, empresa, QString::fromUtf8(nome), QString::fromUtf8(nome) + " RAZAO", vendedor, QString::fromLatin1(pfpj),
              QString::fromLatin1(ativo), QString::fromLatin1(uf), QString::fromLatin1(ie)});
    }
    // A receipt written straight into the database: 100 less 10. A closed one holds the discount
    // of 10 and is totalled (see totaliza); an open one keeps its typed figures, which the form's
    // subtotal remakes.
    void cupomRow(int id, const char* modo = "C", const char* validado = "N", const char* situacao = "E",
                  const QDate& data = kHoje, int cliente = 300, int empresa = 1, const QVariant& pdvCancelado = "N",
                  const char* numero = "", int vendedor = 7)
    {
        const bool fechado = QByteArray(validado).trimmed() == "S";
        exec("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
             "ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, PDV_CANCELADO, TOTALBRUTO, DESCONTO, "
             "TOTALLIQUIDO, NUMERO, SERIE, NUM_ORCAMENTO) values (?, ?, ?, ?, 1, ?, '5.102', 1, 0, ?, '10:00:00', ?, ?, ?, ?, 100, ?, "
             "90, ?, '1', 0)",
             {id, empresa, cliente, empresa, vendedor, data, QString::fromLatin1(validado), QString::fromLatin1(modo),
              QString::fromLatin1(situacao), pdvCancelado, fechado ? QVariant(10) : QVariant(), QString::fromLatin1(numero)});
        if (fechado) digitados[empresa] << id;
    }
    // The headers of the receipts written by cupomRow as their subtotal leaves them, once their
    // items are written (one written alone gets the item of its gross): see
    // korva::test::TotaisDoDocumento; a closed one's instalments written by then get the payment
    // line they were left by (korva::test::PagamentoDasParcelas). The form's opening runs it,
    // before the test drives it.
    void totaliza()
    {
        for (auto it = digitados.cbegin(); it != digitados.cend(); ++it) {
            for (const QString& s : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, it.value(), it.key())) exec(s);
            exec(korva::test::PagamentoDasParcelas(it.value(), it.key()));
        }
        digitados.clear();
    }
    // The same for these receipts of the company, open or closed (one closed by hand in the test).
    void totalizaCupons(const QList<int>& ids, int empresa = 1)
    {
        for (const QString& s : korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, ids, empresa)) exec(s);
    }
    QMap<int, QList<int>> digitados;  // company -> receipts written by cupomRow, not yet totalled

    TfNFCupom& abre(const char* modo = "C")
    {
        totaliza();
        form = std::make_unique<TfNFCupom>(QString::fromLatin1(modo), nullptr);
        form->SetNameMenuAction(*modo == 'C' ? "ac_mov_cupom" : "ac_mov_trocas");
        form->resize(1366, 738);
        form->show();
        QApplication::processEvents();
        return *form;
    }
    TClientDataSet& cupom() { return *DMClient->cdsCupomFiscal; }
    TClientDataSet& lista() { return *DMClient->cdsCupomRel; }
    QList<int> ids()
    {
        QList<int> l;
        TClientDataSet& d = lista();
        if (!d.Active()) return l;
        for (d.First(); !d.Eof(); d.Next()) l << d.FieldByName("IDCUPOM").AsInteger();
        return l;
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(DMServer->Conexao());
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << q.lastError().text().toStdString();
        for (const QVariant& v : values) q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // Statements that each run alone (the titles' payment rows of tests/support/TitulosDeTeste.h).
    void exec(const QStringList& sqls)
    {
        for (const QString& sql : sqls) exec(sql);
    }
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
    int count(const QString& fromWhere, const QVariantList& values = {})
    {
        return value("select count(*) from " + fromWhere, values).toInt();
    }
    // A column of receipt 900, as the database holds it.
    QString campo(const char* c)
    {
        return value(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = 900").arg(QString::fromLatin1(c))).toString().trimmed();
    }
    // The stored fiscal XML rows of receipt 900.
    int xmlGuardados()
    {
        QSqlQuery q(DMServer->ConexaoDBNFe());
        q.exec("select count(*) from ARQUIVOSNFE where ID_NF_CUPOM = 900");
        return q.next() ? q.value(0).toInt() : -1;
    }
    QStringList mensagens() const
    {
        QStringList l;
        for (const auto& s : dialogs.service->shown) l << s.text;
        return l;
    }

    ScopedScriptedDialogs dialogs;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfNFCupom> form;
};

}  // namespace cupom_teste
