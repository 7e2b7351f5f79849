/*
 * Turns an amount into instalments with values and due dates. The Gera that takes the payment
 * form's text reads its offsets and passes them, with the default Regra, to the main Gera. That
 * one checks the counts, takes the values from Divide and walks the offsets to place each date. No
 * state is kept between calls: results go into the caller's list and the reason of a refusal into
 * erro, both cleared on entry.
 */
#include "data/finance/ParcelasVenda.h"

#include "platform/Formats.h"

#include "data/finance/FormaCalculo.h"

namespace ParcelasVenda {

QList<Money> Divide(Money total, int quantidade)
{
    QList<Money> valores;
    if (quantidade <= 0) return valores;
    // In cents, so that no intermediate rounding creeps in.
    const int64_t centavos = total.roundedHalfUp(2).raw() / (Money::Scale / 100);
    const int64_t n = quantidade;
    const int64_t absoluto = centavos < 0 ? -centavos : centavos;
    int64_t v = absoluto / n;
    // Half a cent or more rounds up on the absolute value; the sign returns afterwards. 10000
    // cents in three leave remainder 1, and 2 is below 3, so the share stays 3333.
    if (2 * (absoluto % n) >= n) ++v;
    if (centavos < 0) v = -v;
    // The first share is a subtraction, 10000 - 2 * 3333 = 3334, so the sum is exact. It can drop
    // below zero: 5 cents in ten give 1 each and -4 here, which Gera refuses.
    const int64_t primeiro = centavos - v * (n - 1);
    auto dinheiro = [](int64_t c) { return Money::fromRaw(c * (Money::Scale / 100)); };
    valores << dinheiro(primeiro);
    for (int k = 1; k < quantidade; ++k) valores << dinheiro(v);
    return valores;
}

QString MensagemPrazos(const QString& formaCalculo, int prazos, int parcelas)
{
    return QStringLiteral("Atenção...\rA Forma de Pagamento tem %1 parcela(s), mas a sua sequência de dias (\"%2\") tem "
                          "%3 prazo(s).\rInforme um prazo terminado por \"/\" para cada parcela no cadastro da Forma de "
                          "Pagamento.")
        .arg(parcelas)
        .arg(formaCalculo.trimmed())
        .arg(prazos);
}

Money Proxima(Money total, int quantidade)
{
    if (quantidade <= 1) return total;
    return Divide(total, quantidade).first();
}

QList<int> DiasACada(int intervalo, int quantidade)
{
    QList<int> dias;
    for (int k = 1; k <= quantidade; ++k) dias << k * intervalo;
    return dias;
}

bool Gera(Money total, int quantidade, const QList<int>& dias, const QDate& base, const Regra& regra,
          QList<Parcela>& parcelas, QString& erro, const QString& formaCalculo)
{
    parcelas.clear();
    erro.clear();
    if (quantidade <= 0) {
        erro = QStringLiteral("Atenção...\rA Forma de Pagamento não tem o número de parcelas informado.");
        return false;
    }
    if (dias.size() < quantidade) {
        erro = MensagemPrazos(formaCalculo, int(dias.size()), quantidade);
        return false;
    }
    const QList<Money> valores = regra.dividir ? Divide(total, quantidade) : QList<Money>(quantidade, total);
    // Split, a value of fewer cents than instalments would leave one of them with nothing owed.
    if (regra.dividir && total > Money())
        for (const Money& v : valores)
            if (v <= Money()) {
                erro = QStringLiteral("Atenção...\rO valor de R$ %1 não se divide em %2 parcelas: alguma ficaria sem valor.")
                           .arg(FormatCurr(QStringLiteral("#,##0.00"), total))
                           .arg(quantidade);
                return false;
            }
    QDate vencimento = base;
    for (int k = 0; k < quantidade; ++k) {
        if (regra.prazos == Prazos::DaData) {
            vencimento = base.addDays(dias[k]);
        } else if (k > 0) {
            // Stepping never reads dias[0]: base 10 January with offsets 30 and 30 gives 10
            // January, then 9 February.
            vencimento = vencimento.addDays(dias[k]);
            if (regra.fixarDia) {
                // With fixarDia, 9 February becomes 10 February, and the next offset counts from
                // that moved date.
                const QDate fixa(vencimento.year(), vencimento.month(), base.day());
                if (fixa.isValid()) vencimento = fixa;
            }
        }
        Parcela p;
        p.numero = k + 1;
        p.de = quantidade;
        p.vencimento = vencimento;
        p.valor = valores[k];
        parcelas << p;
    }
    return true;
}

bool Gera(Money total, int quantidade, const QString& formaCalculo, const QDate& dataDocumento, QList<Parcela>& parcelas,
          QString& erro)
{
    return Gera(total, quantidade, FormaCalculo::DiasLidos(formaCalculo), dataDocumento, Regra{}, parcelas, erro,
                formaCalculo);
}

}  // namespace ParcelasVenda
