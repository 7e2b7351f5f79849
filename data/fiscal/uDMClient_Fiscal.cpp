// The client data modules' routines of invoices, NF-e numbers, stored XML, tax tables.
// This file makes the datasets of the fiscal domain and holds the pieces its routines
// share; the routines are in uDMClient_Fiscal_NotaFiscal.cpp (invoices),
// uDMClient_Fiscal_NFe.cpp (NF-e settings, number sequence and checks, stored XML, SAT)
// and uDMClient_Fiscal_Tributos.cpp (correction letters, tax burden, DIFAL, NCM).
#include "data/ExclusaoAuditada.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/fiscal/FiscalComum.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/SecretBox.h"

namespace fiscal_comum {

// Takes digits only: "000123" gives 123, while "-5", "+5", "1.0" and an empty text give false.
// With at most 18 digits the value always fits a qint64, whose maximum has 19. A refused text
// leaves `valor` as it was, so callers must look at the result first.
bool Inteiro(const QString& texto, qint64& valor)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.size() > 18) return false;
    // Compared with '0' to '9' because toLongLong alone would also accept a sign.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    bool ok = false;
    valor = t.toLongLong(&ok);
    return ok;
}

// The SQL counterpart of Inteiro, with the same limit of 18 digits. The pattern is tested before
// the cast, so a text such as "12A" gives null instead of failing the whole query. `coluna` goes
// into the SQL as it stands: pass a column name, never a value typed by the user.
QString InteiroDaColuna(const QString& coluna)
{
    return QStringLiteral("(case when trim(%1) similar to '[0-9]{1,18}' then cast(trim(%1) as bigint) end)").arg(coluna);
}

// The provider is asked for under the dataset's own name and with an empty select. `dbnfe` is
// passed on to choose the stored-XML database; of the calls below only sdsArquivosNFe sets it.
TClientDataSet* DataSetSql(TDMServer* server, const QString& name, QObject* owner, bool dbnfe)
{
    auto* ds = new TClientDataSet(name, owner);
    ds->SetProvider(server->Provider(name, QString(), dbnfe));
    return ds;
}

// When the dataset has no field yet, `chave` is declared first, so that the calculated field does
// not stand alone. Only the first call on a dataset needs it: xUF_Origem passes ID_UF_ORIGEM, and
// xUF_Destino, added next, passes nothing.
TField& Calculado(TClientDataSet& ds, const QString& nome, TFieldType tipo, int tamanho, const QString& chave)
{
    if (ds.FieldCount() == 0 && !chave.isEmpty()) ds.AddField(chave, TFieldType::ftUnknown);
    return ds.AddCalcField(nome, tipo, tamanho);
}

// A field the dataset lacks is passed over in silence, so the OnCalcFields handlers also work on a
// selection without it; a misspelt name goes unnoticed for the same reason.
void Define(TClientDataSet& ds, const QString& campo, const QVariant& valor)
{
    if (TField* f = ds.FindField(campo)) f->SetValue(valor);
}

// Joins each label and its field's displayed text with nothing between them, so the labels must
// bring their own blanks: "Nota " with 12 and " Série " with 1 give "Nota 12 Série 1". A missing
// field leaves its label with no text after it.
QString TextoAuditoria(TClientDataSet& ds, const PartesTexto& partes)
{
    QString t;
    for (const auto& [rotulo, campo] : partes) {
        TField* f = ds.FindField(QString::fromLatin1(campo));
        t += QString::fromUtf8(rotulo) + (f ? f->DisplayText() : QString());
    }
    return t;
}


int ExcluiComAuditoria(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                       const PartesTexto& partes, int usuario, const QString& tabelaLog, const QString& rotulo,
                       bool somentePrimeira)
{
    ExclusaoAuditada e;
    // Holds `partes` by reference: the function is good only during this call and must not be kept
    // after it.
    e.texto = [&partes](TClientDataSet& d) { return TextoAuditoria(d, partes); };
    e.usuario = usuario;
    e.tabelaLog = tabelaLog;
    e.rotulo = rotulo;
    e.rascunho = true;
    e.somentePrimeira = somentePrimeira;
    // The leading :: names the global routine, which does the work; this one of the same name only
    // fills in its options.
    return ::ExcluiComAuditoria(server, modulo, ds, selecao, e);
}

}  // namespace fiscal_comum

namespace fc = fiscal_comum;

// ====================================================================== TDMClient

void TDMClient::criaDataSetsFiscal()
{
    // Invoices.
    cdsNotaFiscal = AddDataSet(QStringLiteral("cdsNotaFiscal"), QStringLiteral("select * from NOTAFISCAL where ID = -1"));
    // Here and below, a condition on -1 is meant to match no row: the dataset starts with a select
    // that does not load the table.
    cdsNotaFiscalItem =
        AddDataSet(QStringLiteral("cdsNotaFiscalItem"), QStringLiteral("select * from NOTAFISCAL_ITEM where ID = -1"));
    cdsNotaFiscalItemRel =
        AddDataSet(QStringLiteral("cdsNotaFiscalItemRel"), QStringLiteral("select * from NOTAFISCAL_ITEM where ID = -1"));
    cdsNOTAFISCALPAGAMENTO = AddDataSet(QStringLiteral("cdsNOTAFISCALPAGAMENTO"),
                                        QStringLiteral("select * from NOTAFISCALPAGAMENTO where ID = -1"));
    fc::Calculado(*cdsNOTAFISCALPAGAMENTO, QStringLiteral("lookupgerarareceber"), TFieldType::ftString, 1);
    // Copies GERAR_A_RECEBER from the payment type of the row. The type dataset is checked at each
    // calculation, since it may be missing, closed or without that column then; in those cases,
    // and for a row without a type, the field is set to null rather than keeping an earlier value.
    // The handler captures this module, which must outlive the dataset's use.
    cdsNOTAFISCALPAGAMENTO->OnCalcFields = [this](TClientDataSet& ds) {
        TField* tipo = ds.FindField(QStringLiteral("ID_TIPOPAGAMENTO"));
        QVariant gerar;
        if (tipo && !tipo->IsNull() && cdsTipoPagamento && cdsTipoPagamento->Active()
            && cdsTipoPagamento->FindField(QStringLiteral("GERAR_A_RECEBER")))
            gerar = cdsTipoPagamento->Lookup(QStringLiteral("ID"), {tipo->AsInteger()}, QStringLiteral("GERAR_A_RECEBER"));
        fc::Define(ds, QStringLiteral("lookupgerarareceber"), gerar);
    };
    sdsNotaFiscalItem = fc::DataSetSql(server_, QStringLiteral("sdsNotaFiscalItem"), this);

    // NF-e settings and stored XML. The stored-XML datasets' provider works on that
    // database's connection: it is made here, before the dataset asks for it by name.
    cdsNFE_Configuracao = AddDataSet(QStringLiteral("cdsNFE_Configuracao"),
                                     QStringLiteral("select * from NFE_CONFIGURACAO where ID = -1"));
    // A password or key the form puts in clear (or an older version left in clear) is stored protected.
    cdsNFE_Configuracao->BeforePost = [](TClientDataSet& ds) {
        // A value already protected is left alone. Without that test each further post would
        // protect it once more, and the settings load, which reveals it once, would get a
        // protected text instead of the password.
        for (const QString& campo : SegredosConfig_NFe()) {
            // The field may be absent from the current selection; null and empty mean no secret
            // and stay so.
            TField* f = ds.FindField(campo);
            if (f && !f->IsNull() && !f->AsString().isEmpty() && !IsProtectedSecret(f->AsString()))
                f->SetAsString(ProtectSecret(f->AsString()));
        }
    };
    sdsNFE_Configuracao = fc::DataSetSql(server_, QStringLiteral("sdsNFE_Configuracao"), this);
    server_->Provider(QStringLiteral("sdsArquivosNFe"), QStringLiteral("select * from ARQUIVOSNFE where ID = -1"), true);
    cdsArquivosNFe = AddDataSet(QStringLiteral("cdsArquivosNFe"), QStringLiteral("select * from ARQUIVOSNFE where ID = -1"));
    // Asks for the same provider name as the line that made it above, again for the stored-XML
    // database.
    sdsArquivosNFe = fc::DataSetSql(server_, QStringLiteral("sdsArquivosNFe"), this, true);

    // Correction letters, tax burden, NCM.
    cdsCupomFiscalCCE =
        AddDataSet(QStringLiteral("cdsCupomFiscalCCE"), QStringLiteral("select * from CUPOMFISCAL_CCE where IDCUPOM = -1"));
    cdsNotaFiscalCCE =
        AddDataSet(QStringLiteral("cdsNotaFiscalCCE"), QStringLiteral("select * from NOTAFISCAL_CCE where ID_NOTA = -1"));
    // Both datasets get their key fields declared before any data comes. They differ only in the
    // first one, IDCUPOM for receipts and ID_NOTA for invoices; the same three names must be given
    // to SetKeyFields below.
    for (TClientDataSet* cce : {cdsCupomFiscalCCE, cdsNotaFiscalCCE}) {
        cce->AddField(cce == cdsCupomFiscalCCE ? QStringLiteral("IDCUPOM") : QStringLiteral("ID_NOTA"), TFieldType::ftInteger);
        cce->AddField(QStringLiteral("ID_EMPRESA"), TFieldType::ftInteger);
        cce->AddField(QStringLiteral("NUMERO"), TFieldType::ftInteger).SetDisplayLabel(QStringLiteral("Número CC-e"));
    }
    // The letters have no primary key in their tables: a letter is its receipt or note, company and number.
    cdsCupomFiscalCCE->Provider()->SetKeyFields(
        {QStringLiteral("IDCUPOM"), QStringLiteral("ID_EMPRESA"), QStringLiteral("NUMERO")});
    cdsNotaFiscalCCE->Provider()->SetKeyFields({QStringLiteral("ID_NOTA"), QStringLiteral("ID_EMPRESA"), QStringLiteral("NUMERO")});
    cdsFisco_IBPT = AddDataSet(QStringLiteral("cdsFisco_IBPT"), QStringLiteral("select * from FISCO_IBPT where ID = -1"));
    // Filled from the reference database, not through a provider.
    cdsFisco_IBPT_KORVA_Web = AddLocalDataSet(QStringLiteral("cdsFisco_IBPT_KORVA_Web"));
    // Made directly, without AddDataSet or a provider being attached here.
    sdsAuxiliarMySql = new TClientDataSet(QStringLiteral("sdsAuxiliarMySql"), this);
    cdsProduto_ncm_sh =
        AddDataSet(QStringLiteral("cdsProduto_ncm_sh"), QStringLiteral("select * from PRODUTO_NCM_SH order by NCM_SH"));
    sdsProduto_ncm_sh = fc::DataSetSql(server_, QStringLiteral("sdsProduto_ncm_sh"), this);

    criaDataSetsFiscalDI();
}

// ====================================================================== TDMClient2

void TDMClient2::criaDataSetsFiscal()
{
    // SAT equipment and the NF-e number sequence.
    cdsSAT = AddDataSet(QStringLiteral("cdsSAT"), QStringLiteral("select * from SAT order by ID"));
    fc::Calculado(*cdsSAT, QStringLiteral("xStatus"), TFieldType::ftString, 10).SetDisplayLabel(QStringLiteral("Situação"));
    // STATUS is trimmed because a CHAR column may come padded: "A  " is "Ativo". Any other value,
    // a null or a missing column shows "Inativo".
    cdsSAT->OnCalcFields = [](TClientDataSet& ds) {
        TField* status = ds.FindField(QStringLiteral("STATUS"));
        const bool ativo = status && status->AsString().trimmed() == QLatin1String("A");
        fc::Define(ds, QStringLiteral("xStatus"), ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    };
    // The activation code the form puts in clear is stored protected.
    cdsSAT->BeforePost = [](TClientDataSet& ds) {
        // Follows the rule of the NF-e secrets: protected once, with an empty code left empty. The
        // SAT load reveals this column when it reads it.
        TField* f = ds.FindField(QStringLiteral("CODIGO_ATIVACAO"));
        if (f && !f->IsNull() && !f->AsString().isEmpty() && !IsProtectedSecret(f->AsString()))
            f->SetAsString(ProtectSecret(f->AsString()));
    };
    cdsSequencial_NFe =
        AddDataSet(QStringLiteral("cdsSequencial_NFe"), QStringLiteral("select * from SEQUENCIAL_NFE where ID = -1"));
    sdsSequencial_Nfe = fc::DataSetSql(server_, QStringLiteral("sdsSequencial_Nfe"), this);

    // DIFAL and interstate rates.
    cdsTRIB_DIFAL_ORI_DES = AddDataSet(QStringLiteral("cdsTRIB_DIFAL_ORI_DES"),
                                       QStringLiteral("select * from TRIB_DIFAL_ORI_DES where ID_UF_ORIGEM = -1"));
    // ID_UF_ORIGEM is declared here as the first field, which is why the handler below may ask for
    // it with FieldByName.
    fc::Calculado(*cdsTRIB_DIFAL_ORI_DES, QStringLiteral("xUF_Origem"), TFieldType::ftString, 50, QStringLiteral("ID_UF_ORIGEM"));
    fc::Calculado(*cdsTRIB_DIFAL_ORI_DES, QStringLiteral("xUF_Destino"), TFieldType::ftString, 50);
    // The destination is looked up with FindField because a selection may lack it; its text is
    // then empty.
    cdsTRIB_DIFAL_ORI_DES->OnCalcFields = [this](TClientDataSet& ds) {
        fc::Define(ds, QStringLiteral("xUF_Origem"), ufFiscal(ds.FieldByName(QStringLiteral("ID_UF_ORIGEM")).AsInteger()));
        TField* d = ds.FindField(QStringLiteral("ID_UF_DESTINO"));
        fc::Define(ds, QStringLiteral("xUF_Destino"), d ? ufFiscal(d->AsInteger()) : QString());
    };
    cdsTrib_Difal_FCP =
        AddDataSet(QStringLiteral("cdsTrib_Difal_FCP"), QStringLiteral("select * from TRIB_DIFAL_FCP where ID = -1"));
    fc::Calculado(*cdsTrib_Difal_FCP, QStringLiteral("lookNCM"), TFieldType::ftString, 50);
    fc::Calculado(*cdsTrib_Difal_FCP, QStringLiteral("lookUF"), TFieldType::ftString, 50);
    // A null NCM or state gives an empty text instead of a search for the identifier 0. Both
    // handlers that show an NCM share the ncmsFiscal_ texts, which are cleared when either dataset
    // closes.
    cdsTrib_Difal_FCP->OnCalcFields = [this](TClientDataSet& ds) {
        TField* ncm = ds.FindField(QStringLiteral("ID_NCM_SH"));
        TField* uf = ds.FindField(QStringLiteral("ID_UF"));
        fc::Define(ds, QStringLiteral("lookNCM"), ncm && !ncm->IsNull() ? ncmFiscal(ncm->AsInteger()) : QString());
        fc::Define(ds, QStringLiteral("lookUF"), uf && !uf->IsNull() ? ufFiscal(uf->AsInteger()) : QString());
    };
    cdsCupomItem_Difal =
        AddDataSet(QStringLiteral("cdsCupomItem_Difal"), QStringLiteral("select * from CUPOMITEM_DIFAL where ID = -1"));
    cdsNotaFiscal_Item_Difal = AddDataSet(QStringLiteral("cdsNotaFiscal_Item_Difal"),
                                          QStringLiteral("select * from NOTAFISCAL_ITEM_DIFAL where ID = -1"));
    // Receipt and invoice items show the product in the same way and share produtosFiscal_, so
    // closing either dataset clears the texts for both; the other one has to read them again.
    for (TClientDataSet* difal : {cdsCupomItem_Difal, cdsNotaFiscal_Item_Difal}) {
        fc::Calculado(*difal, QStringLiteral("lookProduto"), TFieldType::ftString, 100);
        difal->OnCalcFields = [this](TClientDataSet& ds) {
            TField* p = ds.FindField(QStringLiteral("ID_PRODUTO"));
            fc::Define(ds, QStringLiteral("lookProduto"), p && !p->IsNull() ? produtoFiscal(p->AsInteger()) : QString());
        };
        // A product's text is read again at the next selection.
        difal->BeforeClose = [this](TClientDataSet&) { produtosFiscal_.clear(); };
    }
    cdsTrib_UF_ORI_DES =
        AddDataSet(QStringLiteral("cdsTrib_UF_ORI_DES"), QStringLiteral("select * from TRIB_UF_ORI_DES where ID_UF_ORIGEM = -1"));
    // Only this first call names a key; the eight calculated fields that follow find the dataset
    // already holding fields.
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xAliqInterna"), TFieldType::ftBCD, 0, QStringLiteral("ID_UF_ORIGEM"));
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xAliqIntra"), TFieldType::ftBCD, 0)
        .SetDisplayLabel(QStringLiteral("Alíquota Intraestadual"));
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xMVA_IVA_Origem"), TFieldType::ftBCD, 0);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xMVA_IVA_Ajustado"), TFieldType::ftBCD, 0);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xOperacao"), TFieldType::ftString, 10);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xPessoa"), TFieldType::ftString, 10);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xUFOrigem"), TFieldType::ftString, 2);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xUFDestino"), TFieldType::ftString, 2);
    fc::Calculado(*cdsTrib_UF_ORI_DES, QStringLiteral("xNCM"), TFieldType::ftString, 10);
    // The nine fields added above are calculated in a method of their own. A field added there
    // needs its declaration here as well.
    cdsTrib_UF_ORI_DES->OnCalcFields = [this](TClientDataSet& ds) { cdsTrib_UF_ORI_DESCalcFields(ds); };
    // NCM codes are read again at the next selection (the registration may have changed them).
    for (TClientDataSet* comNcm : {cdsTrib_UF_ORI_DES, cdsTrib_Difal_FCP})
        comNcm->BeforeClose = [this](TClientDataSet&) { ncmsFiscal_.clear(); };

    criaDataSetsFiscalDI();
}
