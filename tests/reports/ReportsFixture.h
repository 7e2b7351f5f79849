// What the report tests share: a company database of the current layout (the run's template)
// under the data modules, company 1 current, the scripted dialog service, the
// progress-window program counted instead of started, and small row writers.
#pragma once

#include <gtest/gtest.h>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "data/uDMClient.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPreview.h"
#include "data/reports/uDMRelClient.h"
#include "shell/base/FormBaseHooks.h"
#include "tests/support/NewDatabaseFixture.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TitulosDeTeste.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormBaseHooks::Reset();
        FormBaseHooks::IniciaEspera() = [this] { ++esperaIniciada; };
        FormBaseHooks::TerminaEspera() = [this] { ++esperaTerminada; };
        // A company database of the current layout: the books check reads it when the test ends.
        db = std::make_unique<TestDatabase>(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
        db->CreateDataModules();
        DMClient->idEmpresa_DM = 1;
        DMClient->IDUsuario = 1;
        // The company's municipality first: the company points at it.
        Municipio(3550308, "SAO PAULO", "São Paulo", "SP", 3550308);
        Exec("UPDATE EMPRESA SET RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', NOMEFANTASIA = 'BUFFET ALEGRIA', "
             "CNPJ = '11.222.333/0001-81', ID_MUNICIPIO = 3550308, UF = 'SP', FONE1 = '(11) 3333-4444', "
             "EMAIL1 = 'contato@alegria.com.br' WHERE ID = 1");
        Exec("INSERT INTO PAIS (ID, CODIGO, NOME_PTBR, SIGLA2) VALUES (1058, 1058, 'BRASIL', 'BR')");
        Municipio(3509502, "CAMPINAS", "Campinas", "SP", 3509502);
        Municipio(3548708, "SANTO ANDRE", "Santo André", "SP", 3548708);
        // Every query of a test shows its company header afresh.
        DMClient->cdsEmpresa->Close();
    }
    void TearDown() override
    {
        FreeReportDataModules();
        db.reset();
        FormBaseHooks::Reset();
    }

    void Exec(const QString& sql) { db->Exec(sql); }
    // The operator and the tax, unit, NCM and brand rows the product writers refer to.
    void CadastrosDeProduto()
    {
        for (const char* s :
             {"UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
              "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
              "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (900, 18) MATCHING (ID)",
              "UPDATE OR INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (900, 'UN') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (900, '95059000', 'Festa') MATCHING (ID)",
              "UPDATE OR INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'Marca') MATCHING (ID)"})
            Exec(QString::fromUtf8(s));
    }
    void Municipio(int id, const QString& nome, const QString& acentuado, const QString& uf, int ibge)
    {
        Exec(QStringLiteral("INSERT INTO MUNICIPIO (ID, CD_FEDERAL, CD_ESTADUAL, CD_PREVIDENCIA, CD_ZONAFRANCA, NOME, UF, "
                            "NOMEACENTUADO) VALUES (%1, 11, 22, %2, 0, '%3', '%4', '%5')")
                 .arg(id).arg(ibge).arg(nome, uf, acentuado));
    }
    void Vendedor(int id, const QString& nome, int idMunicipio, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ENDERECO, ENDERECONUM, BAIRRO, ID_MUNICIPIO, "
                            "UF, CEP, FONE1, CELULAR1, CPF, RG, COMISSAO) VALUES (%1, %2, '%3', 'RUA DAS FLORES', '10', "
                            "'CENTRO', %4, 'SP', '01001-000', '(11) 1111-1111', '(11) 99999-0000', '123.456.789-09', "
                            "'12.345.678-9', 2.5)")
                 .arg(id).arg(empresa).arg(nome).arg(idMunicipio));
    }
    void Regiao(int id, int vendedor, const QString& descricao, const QList<int>& municipios, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (%1, %2, %3, '%4')")
                 .arg(id).arg(empresa).arg(vendedor).arg(descricao));
        for (int m : municipios)
            Exec(QStringLiteral("INSERT INTO VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, ID_MUNICIPIO) "
                                "VALUES (%1, %2, %3, %4)")
                     .arg(id).arg(empresa).arg(vendedor).arg(m));
    }
    void Cliente(int id, const QString& nome, int idMunicipio, int vendedor = 1, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, "
                            "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, "
                            "ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) VALUES (%1, %2, 1, %3, '%4', %5, 'F', '2000-01-01', 'S', %5, %5, "
                            "0, 0, 0, 0, 1058)")
                 .arg(id).arg(empresa).arg(vendedor).arg(nome).arg(idMunicipio));
    }
    // A closed sale of `total`: its header, and the one item that sold it (see
    // korva::test::TotaisDoDocumento).
    void Cupom(int id, int cliente, int vendedor, const QDate& data, const QString& total, int empresa = 1)
    {
        CabecalhoCupom(id, cliente, vendedor, data, total, empresa);
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {id}, empresa));
    }
    // The header alone, for a test that writes its items and then totals it.
    void CabecalhoCupom(int id, int cliente, int vendedor, const QDate& data, const QString& total, int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
                            "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO, PDV_CANCELADO, "
                            "TIPO_OPERACAO) VALUES (%1, %2, %3, 1, 1, %4, '5102', 1, 1, '%5', '10:00:00', %6, %6, 'S', 'N', 'C')")
                 .arg(id).arg(empresa).arg(cliente).arg(vendedor).arg(data.toString(Qt::ISODate), total));
    }
    void Receber(int id, int cliente, int vendedor, const QDate& vencimento, const QString& valor,
                 const QString& pago = QStringLiteral("NULL"), const QString& tipo = QStringLiteral("C"), int empresa = 1)
    {
        Exec(QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, "
                            "ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, "
                            "DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO) VALUES (%1, %2, %3, 1, 0, %4, 1, '%5', %1, 1, 1, "
                            "'%6', '%6', %7, %8)")
                 .arg(id).arg(empresa).arg(cliente).arg(vendedor)
                 .arg(tipo, vencimento.toString(Qt::ISODate), valor, pago));
        // What it says paid comes with its payment, on its due date, outside the till and the bank.
        db->Exec(korva::test::PagamentosDoTotalPago(korva::test::Titulo::Receber, {id}, empresa));
        // An instalment of a closed receipt (its number is the receivable's ID) was left by the
        // receipt's crediário line.
        if (tipo == QLatin1String("C")) db->Exec(korva::test::PagamentoDasParcelas({id}, empresa));
    }

    void Fornecedor(int id, const QString& fantasia, const QString& razao, int idMunicipio)
    {
        Exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ENDERECO, "
                            "ENDERECONUM, BAIRRO, ID_MUNICIPIO, UF, CEP, FONE1, CNPJ, INSESTADUAL, PF_PJ, "
                            "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS) VALUES (%1, 1, '%2', '%3', 'AV. BRASIL', '500', "
                            "'JARDIM', %4, 'SP', '13000-000', '(19) 3232-0000', '12.345.678/0001-95', '123.456.789.110', "
                            "'J', 0, 0, 0, 1058)")
                 .arg(id).arg(fantasia, razao).arg(idMunicipio));
    }

    // The document the next preview shows (the preview goes through the dialog service).
    void CapturaPreview()
    {
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) {
                previews.push_back(p->document());
                ++previewCount;
            }
            return 1;
        };
    }

    // Chooses a model of a parameters window as the operator clicks it and previews it; the
    // document shown, or null when nothing was previewed.
    template <class Janela>
    const ReportDocument* VisualizaModelo(Janela& f, int modelo)
    {
        f.rgModeloRelatorio->SetItemIndex(modelo);
        f.rgModeloRelatorioClick();
        const int antes = previewCount;
        f.bbVisualizar->click();
        if (previewCount != antes + 1) return nullptr;
        return &previews.back();
    }
    static QString Juntos(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

    std::unique_ptr<TestDatabase> db;
    ScopedScriptedDialogs dialogs;
    std::vector<ReportDocument> previews;
    int previewCount = 0;
    int esperaIniciada = 0;
    int esperaTerminada = 0;

};

inline QStringList TextsOf(const ReportDocument& doc, const QString& control)
{
    QStringList l;
    for (const ReportItem* it : doc.itemsOf(control)) l << it->text;
    return l;
}
