// The description cell of the full-page DANFE layouts: the product's name, the item
// information and the specific product details, chosen element by element by the detail sets.
#include "nfe/transmission/danfe/ZUZuNFeDANFeRL.h"

#include "nfe/model/ConversaoNFe.h"
#include "nfe/model/DocumentoNFe.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "platform/Formats.h"

namespace {

QString TresCasasDesc(double v) { return FormatarNumeroBR(v, QStringLiteral(",0.000")); }
QString QuatroCasasDesc(double v) { return FormatarNumeroBR(v, QStringLiteral(",0.0000")); }

// The date mask: DD/MM/YYYY, empty for the zero date.
QString DataMascaraDesc(TDateTime d)
{
    // The ptBR settings are passed explicitly, so the current format settings of the process do
    // not alter the date.
    return double(d) == 0 ? QString() : FormatDateTime(QStringLiteral("dd/mm/yyyy"), d, FormatSettings::ptBR());
}

// The entries of one detail, each followed by the separator, the whole text opened by it.
class EntradasDesc {
public:
    explicit EntradasDesc(const QString& separador) : sep_(separador) {}
    // The separator closes each entry and Texto() puts one more in front: with "|" the entries A
    // and B become "|A|B|". Without entries Texto() is empty, so an item lacking the detail gets
    // no stray separator.
    void operator<<(const QString& entrada) { texto_ += entrada + sep_; }
    QString Texto() const { return texto_.isEmpty() ? QString() : sep_ + texto_; }
    // Lets a caller add raw text without the closing separator. Anything put in here also makes
    // Texto() non-empty.
    QString& Bruto() { return texto_; }

private:
    QString sep_;
    QString texto_;
};

}  // namespace

// Reads the switch from the printer that owns the report. With no parent, or a parent of another
// class, the cast gives null and the information line counts as switched off.
bool TfrlDANFeRL::ExibirBandInforAdicProdutoDoDono() const
{
    if (const auto* dono = dynamic_cast<const REVAzAZaDANFeRL*>(parent()))
        return dono->ExibirBandInforAdicProduto;
    return false;
}

QString TfrlDANFeRL::MontarDescricaoItem(const QString& sXProd, int i)
{
    // Must come first: the detail methods below and InfAdProdNaDescricao read sQuebraLinha instead
    // of asking for the separator themselves.
    sQuebraLinha = QuebraLinha();
    QString texto = sXProd + InfAdProdNaDescricao(i);
    // The switch covers just the product details; the item information above is added either way.
    // Each part is empty when the item lacks it, so plain goods add nothing.
    if (FImprimirDetalhamentoEspecifico)
        texto += DetalheVeiculo(i) + DetalheMedicamento(i) + DetalheRastro(i) + DetalheArma(i) + DetalheCombustivel(i);
    return texto;
}

// Gives an empty text when the owner prints the information on its own line, or it would appear
// twice. Semicolons are line marks in the source text: "A;B" becomes A and B with the separator
// between them, and one more in front.
QString TfrlDANFeRL::InfAdProdNaDescricao(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count() || ExibirBandInforAdicProdutoDoDono())
        return QString();
    QString inf = FNFe->Det.Items(i).infAdProd.trimmed();
    inf.replace(QLatin1Char(';'), sQuebraLinha);
    return inf.isEmpty() ? QString() : sQuebraLinha + inf;
}

// The counterpart for the separate line: the text is returned in any case, and the flag tells
// whether to show it, which needs both a text and the owner's switch. The flag pointer may be
// null.
QString TfrlDANFeRL::InfAdProdNaFaixa(const QString& sInfAdProd, bool* AFaixaVisivel) const
{
    QString inf = sInfAdProd.trimmed();
    inf.replace(QLatin1Char(';'), sQuebraLinha);
    if (AFaixaVisivel)
        *AFaixaVisivel = !inf.isEmpty() && ExibirBandInforAdicProdutoDoDono();
    return inf;
}

// An empty chassis number means the item is no vehicle. The set decides which entries appear,
// while their order is the order of the lines below; a chosen field that is empty still prints its
// label.
QString TfrlDANFeRL::DetalheVeiculo(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count())
        return QString();
    const TveicProd& v = FNFe->Det.Items(i).Prod.veicProd;
    if (v.chassi.isEmpty())
        return QString();
    EntradasDesc e(sQuebraLinha);
    const TDetVeiculos& s = FDetVeiculos;
    if (s.Contem(dv_tpOp)) e << QStringLiteral("TIPO DA OPERAÇÃO: ") + TipoOperacaoToDescStr(v.tpOP);
    if (s.Contem(dv_chassi)) e << QStringLiteral("CHASSI: ") + v.chassi;
    if (s.Contem(dv_cCor)) e << QStringLiteral("CÓDIGO DA COR: ") + v.cCor;
    if (s.Contem(dv_xCor)) e << QStringLiteral("NOME DA COR: ") + v.xCor;
    if (s.Contem(dv_pot)) e << QStringLiteral("POTÊNCIA DO MOTOR: ") + v.pot;
    if (s.Contem(dv_cilin)) e << QStringLiteral("CILINDRADAS: ") + v.Cilin;
    if (s.Contem(dv_pesoL)) e << QStringLiteral("PESO LÍQUIDO: ") + v.pesoL;
    if (s.Contem(dv_pesoB)) e << QStringLiteral("PESO BRUTO: ") + v.pesoB;
    if (s.Contem(dv_nSerie)) e << QStringLiteral("NÚMERO DE SÉRIE: ") + v.nSerie;
    if (s.Contem(dv_tpComb)) e << QStringLiteral("COMBUSTÍVEL: ") + CombustivelToDescStr(v.tpComb);
    if (s.Contem(dv_nMotor)) e << QStringLiteral("NÚMERO DO MOTOR: ") + v.nMotor;
    if (s.Contem(dv_CMT)) e << QStringLiteral("CAP. MÁX. TRAÇÃO: ") + v.CMT;
    if (s.Contem(dv_dist)) e << QStringLiteral("DISTÂNCIA ENTRE EIXOS: ") + v.dist;
    if (s.Contem(dv_anoMod)) e << QStringLiteral("ANO DO MODELO: ") + QString::number(v.anoMod);
    if (s.Contem(dv_anoFab)) e << QStringLiteral("ANO DE FABRICAÇÃO: ") + QString::number(v.anoFab);
    if (s.Contem(dv_tpPint)) e << QStringLiteral("TIPO DE PINTURA: ") + v.tpPint;
    if (s.Contem(dv_tpVeic)) e << QStringLiteral("TIPO DE VEÍCULO: ") + TipoVeiculoToDescStr(v.tpVeic);
    if (s.Contem(dv_espVeic)) e << QStringLiteral("ESPÉCIE DO VEÍCULO: ") + EspecieVeiculoToDescStr(v.espVeic);
    if (s.Contem(dv_VIN)) e << QStringLiteral("VIN (CHASSI): ") + VINToDescStr(v.VIN);
    if (s.Contem(dv_condVeic)) e << QStringLiteral("CONDIÇÃO DO VEÍCULO: ") + CondicaoVeiculoToDescStr(v.condVeic);
    if (s.Contem(dv_cMod)) e << QStringLiteral("CÓDIGO MARCA MODELO: ") + v.cMod;
    if (s.Contem(dv_cCorDENATRAN))
        e << QStringLiteral("CÓDIGO COR DENATRAN: ") + CorDENATRANToDescStr(v.cCorDENATRAN);
    if (s.Contem(dv_lota)) e << QStringLiteral("CAPACIDADE MÁXIMA DE LOTAÇÃO: ") + QString::number(v.lota);
    if (s.Contem(dv_tpRest)) e << QStringLiteral("RESTRIÇÃO: ") + RestricaoVeiculoToDescStr(v.tpRest);
    return e.Texto();
}

// From layout version 4 on, each medicine gives its ANVISA code whatever the set says, and the
// batch data is left to DetalheRastro. Older versions print batch, quantity and dates here as the
// set allows.
QString TfrlDANFeRL::DetalheMedicamento(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count())
        return QString();
    const auto& med = FNFe->Det.Items(i).Prod.med;
    EntradasDesc e(sQuebraLinha);
    const bool versao4 = FNFe->infNFe.Versao() >= 4;
    for (int k = 0; k < med.Count(); ++k) {
        const auto& m = med.Items(k);
        if (versao4) {
            e << QStringLiteral("C.P. ANVISA ") + m.cProdANVISA;
        } else {
            if (FDetMedicamentos.Contem(dm_nLote)) e << QStringLiteral("LOTE: ") + m.nLote;
            if (FDetMedicamentos.Contem(dm_qLote)) e << QStringLiteral("QTD: ") + TresCasasDesc(m.qLote.toDouble());
            if (FDetMedicamentos.Contem(dm_dFab)) e << QStringLiteral("FAB: ") + DateToStr(m.dFab);
            if (FDetMedicamentos.Contem(dm_dVal)) e << QStringLiteral("VAL: ") + DateToStr(m.dVal);
        }
        // Applies to both versions; a price of zero counts as not informed.
        if (FDetMedicamentos.Contem(dm_vPMC) && m.vPMC.toDouble() > 0)
            e << QStringLiteral("PMC: R$") + DinheiroDANFeRL(m.vPMC.toDouble());
    }
    return e.Texto();
}

// No detail set filters these: each batch prints all five entries. A zero date leaves the label
// alone, as in "FAB: ".
QString TfrlDANFeRL::DetalheRastro(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count())
        return QString();
    const auto& rastro = FNFe->Det.Items(i).Prod.rastro;
    EntradasDesc e(sQuebraLinha);
    for (int k = 0; k < rastro.Count(); ++k) {
        const auto& r = rastro.Items(k);
        e << QStringLiteral("LOTE: ") + r.nLote;
        // The batch quantity with the three decimals the layout gives it, as a medicine's.
        e << QStringLiteral("QTD: ") + TresCasasDesc(r.qLote.toDouble());
        e << QStringLiteral("FAB: ") + DataMascaraDesc(r.dFab);
        e << QStringLiteral("VAL: ") + DataMascaraDesc(r.dVal);
        e << QStringLiteral("C.AGREGAÇÃO: ") + r.cAgreg;
    }
    return e.Texto();
}

// All weapons of the item run into one text, the chosen entries of the first before those of the
// second.
QString TfrlDANFeRL::DetalheArma(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count())
        return QString();
    const auto& arma = FNFe->Det.Items(i).Prod.arma;
    EntradasDesc e(sQuebraLinha);
    for (int k = 0; k < arma.Count(); ++k) {
        const auto& a = arma.Items(k);
        if (FDetArmamentos.Contem(da_tpArma)) e << QStringLiteral("TIPO DE ARMA: ") + TipoArmaToDescStr(a.tpArma);
        if (FDetArmamentos.Contem(da_nSerie)) e << QStringLiteral("No. SÉRIE ARMA: ") + a.nSerie;
        if (FDetArmamentos.Contem(da_nCano)) e << QStringLiteral("No. SÉRIE CANO: ") + a.nCano;
        if (FDetArmamentos.Contem(da_descr)) e << QStringLiteral("DESCRIÇÃO ARMA: ") + a.descr;
    }
    return e.Texto();
}

// A product code of zero or less means the item is no fuel. Then three groups follow: the fuel
// data and the CIDE values, both filtered by the set, and the pump readings, which the set does
// not touch.
QString TfrlDANFeRL::DetalheCombustivel(int i) const
{
    if (!FNFe || i < 0 || i >= FNFe->Det.Count())
        return QString();
    const TComb& c = FNFe->Det.Items(i).Prod.comb;
    if (c.cProdANP <= 0)
        return QString();
    EntradasDesc e(sQuebraLinha);
    const TDetCombustiveis& s = FDetCombustiveis;
    if (s.Contem(dc_cProdANP)) e << QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(c.cProdANP);
    // Being chosen is not enough here: an empty CODIF, like a zero quantity below, drops the entry
    // with its label.
    if (s.Contem(dc_CODIF) && !c.CODIF.isEmpty()) e << QStringLiteral("AUTORIZAÇÃO/CODIF: ") + c.CODIF;
    if (s.Contem(dc_qTemp) && c.qTemp.toDouble() > 0)
        e << QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") + QuatroCasasDesc(c.qTemp.toDouble());
    if (s.Contem(dc_UFCons)) e << QStringLiteral("UF DE CONSUMO: ") + c.UFcons;
    // The tax base decides for the whole group; without it neither rate nor value prints, even
    // when they are chosen.
    if (c.CIDE.qBCProd.toDouble() > 0) {
        if (s.Contem(dc_qBCProd)) e << QStringLiteral("BASE DE CÁLCULO CIDE: ") + QuatroCasasDesc(c.CIDE.qBCProd.toDouble());
        if (s.Contem(dc_vAliqProd)) e << QStringLiteral("ALÍQUOTA CIDE: ") + QuatroCasasDesc(c.CIDE.vAliqProd.toDouble());
        if (s.Contem(dc_vCIDE)) e << QStringLiteral("VALOR CIDE: ") + DinheiroDANFeRL(c.CIDE.vCIDE.toDouble());
    }
    const Tencerrante& enc = c.encerrante;
    // A nozzle number above zero marks the group as present. The pump is left out when zero, while
    // the tank prints in any case.
    if (enc.nBico > 0) {
        e << QStringLiteral("ENCERRANTE");
        e << QStringLiteral("BICO: ") + QString::number(enc.nBico);
        if (enc.nBomba > 0) e << QStringLiteral("BOMBA: ") + QString::number(enc.nBomba);
        e << QStringLiteral("TANQUE: ") + QString::number(enc.nTanque);
        e << QStringLiteral("NO INÍCIO: ") + TresCasasDesc(enc.vEncIni.toDouble());
        e << QStringLiteral("NO FINAL: ") + TresCasasDesc(enc.vEncFin.toDouble());
    } else {
        // Adds a bare separator, so a fuel without readings ends in two separators instead of one.
        e.Bruto() += sQuebraLinha;
    }
    return e.Texto();
}
