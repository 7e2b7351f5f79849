/*
 * Prepares what a receipt printout of a sale or cancellation needs: the document, the layout, the
 * output file name, the QR code text, the quantity text and the totals. The three print methods
 * here draw nothing; they record which document and layout apply, falling back on the linked
 * component's own documents when the caller passes none. The link is two-way, so setting it here
 * also updates the component. Documents are kept as plain pointers, so a caller's document must
 * outlive its use here.
 */
#include "sat/componente/ZUZuSATExtratoClass.h"
#include "platform/NomeArquivo.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>

#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "nfe/model/Auxiliar.h"
#include "sat/componente/ZUZuSAT.h"

// Both sides hold guarded pointers: a side that is destroyed empties the other's link.
TZUZuSATExtratoClass::TZUZuSATExtratoClass(QObject* parent) : QObject(parent) {}

TZUZuSATExtratoClass::~TZUZuSATExtratoClass() = default;

void TZUZuSATExtratoClass::SetZUZuSAT(TZUZuSAT* AValue)
{
    if (AValue == FZUZuSAT)
        return;
    TZUZuSAT* antigo = FZUZuSAT.data();
    // Stored before the other side is told, so a call coming back from SetExtrato meets the
    // equality test above and ends instead of recursing.
    FZUZuSAT = AValue;
    // The old component is unlinked only while it still points here; it may already hold another
    // receipt.
    if (antigo && antigo->Extrato() == this)
        antigo->SetExtrato(nullptr);
    if (AValue && AValue->Extrato() != this)
        AValue->SetExtrato(this);
}

void TZUZuSATExtratoClass::AtribuirZUZuSAT(QObject* AValue)
{
    if (AValue == FZUZuSAT.data())
        return;
    auto* sat = dynamic_cast<TZUZuSAT*>(AValue);
    // A null argument passes and clears the link; only a non-null object of another type is
    // refused.
    if (AValue && !sat)
        throw EKorva(QStringLiteral("ZUZuSATExtrato.SAT deve ser do tipo TZUZuSAT"));
    SetZUZuSAT(sat);
}

TCFe* TZUZuSATExtratoClass::CFeDoComponente() const
{
    if (!FZUZuSAT)
        throw EKorva(QStringLiteral("Componente ZUZuSAT não atribuído"));
    return &FZUZuSAT->CFe();
}

void TZUZuSATExtratoClass::ImprimirExtrato(TCFe* ACFe)
{
    // The fallback throws when nothing is linked, which leaves the previous document and layout in
    // place.
    FCFe = ACFe ? ACFe : CFeDoComponente();
    FLayOut = lCompleto;
}

void TZUZuSATExtratoClass::ImprimirExtratoResumido(TCFe* ACFe)
{
    FCFe = ACFe ? ACFe : CFeDoComponente();
    FLayOut = lResumido;
}

void TZUZuSATExtratoClass::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc)
{
    FCFe = ACFe ? ACFe : CFeDoComponente();
    if (ACFeCanc) {
        FCFeCanc = ACFeCanc;
    } else {
        if (!FZUZuSAT)
            throw EKorva(QStringLiteral("Componente ZUZuSAT não atribuído"));
        FCFeCanc = &FZUZuSAT->CFeCanc();
    }
    FLayOut = lCancelamento;
}

QString TZUZuSATExtratoClass::CalcularConteudoQRCode(const QString& ID, TDateTime dEmi_hEmi, double Valor,
                                                     const QString& CNPJCPF, const QString& assinaturaQRCODE) const
{
    // The decimal point is forced because Brazilian settings would write a comma: 12.5 must give
    // "12.50" between the bars.
    FormatSettings ponto = FormatSettings::ptBR();
    ponto.DecimalSeparator = QLatin1Char('.');
    ponto.ThousandSeparator = QLatin1Char(',');
    return ID + QLatin1Char('|') + FormatDateTime(QStringLiteral("yyyymmddhhnnss"), dEmi_hEmi, ponto) + QLatin1Char('|')
           + FormatFloat(QStringLiteral("0.00"), Valor, ponto) + QLatin1Char('|') + ApenasDigitos(CNPJCPF) + QLatin1Char('|')
           + assinaturaQRCODE;
}

QString TZUZuSATExtratoClass::FormatQuantidade(double dValor, bool dForcarDecimais) const
{
    double inteira = 0;
    const double fracao = std::modf(dValor, &inteira);
    // With no mask set, 1.5 gives "1,50", while 2 gives "2" unless decimals are forced.
    if (fracao > 0 || dForcarDecimais)
        return FormatFloat(Mask_qCom.isEmpty() ? QStringLiteral(",0.00") : Mask_qCom, dValor, FormatSettings::ptBR());
    return FormatFloat(QStringLiteral("0"), dValor, FormatSettings::ptBR());
}

QString TZUZuSATExtratoClass::NomeArquivo() const
{
    QString guardado = FNomeArquivo;
    guardado.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int barra = int(guardado.lastIndexOf(QLatin1Char('/')));
    QString pasta = barra >= 0 ? guardado.left(barra + 1) : QString();
    QString nome = barra >= 0 ? guardado.mid(barra + 1) : guardado;
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    // A stored "C:\out\" yields the folder "C:/out/" and a name taken from the sale's ID; without
    // a linked component the result is the folder alone.
    if (nome.trimmed().isEmpty() && FZUZuSAT)
        nome = ParteNomeArquivo(FZUZuSAT->CFe().infCFe.ID) + QStringLiteral(".pdf");
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + nome.trimmed();
}

TZUZuSATExtratoClass::TSubtotais TZUZuSATExtratoClass::CalcularSubtotais(const TCFe& ACFe)
{
    TSubtotais r;
    for (int i = 0; i < ACFe.Det.Count(); ++i) {
        const auto& p = ACFe.Det.Items(i).Prod;
        r.Subtotal += p.vProd;
        r.Descontos += p.vDesc;
        r.Acrescimos += p.vOutro;
    }
    // Discounts and additions on the whole sale join those of the items: item discounts of 1.00
    // and 0.50 plus 2.00 here give 3.50. Subtotal stays gross.
    r.Descontos += ACFe.Total.DescAcrEntr.vDescSubtot;
    r.Acrescimos += ACFe.Total.DescAcrEntr.vAcresSubtot;
    return r;
}
