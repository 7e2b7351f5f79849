/*
 * Works out the finished texts one title shows on a slip, keyed by the field names the designs ask
 * for. The model supplies the title, payer and beneficiary, and the bank object supplies the
 * fields whose form differs by bank, the bar code among them. Small helpers settle addresses,
 * amounts and dates, so a design receives text ready to print. A field with no value is mostly
 * stored as an empty line rather than left out.
 */
#include "bankslips/printing/SlipValues.h"

#include "bankslips/ZUZuBoleto.h"

using namespace ZUZu;

namespace {

// The trailing space belongs to the prefix, so callers can append the number directly. Any person
// type other than the two named falls to the neutral label.
QString Prefixo(TZUZuPessoa p)
{
    switch (p) {
    case pFisica: return QStringLiteral("CPF: ");
    case pJuridica: return QStringLiteral("CNPJ: ");
    default: return QStringLiteral("DOC.: ");
    }
}

// The separators are fixed, so an empty part leaves its punctuation behind: "Rua A", "10", no
// complement, "Centro", "Santos", "SP", "11000" gives "Rua A 10", two spaces, then "- Centro,
// Santos / SP - 11000".
QString Endereco(const QString& logradouro, const QString& numero, const QString& complemento,
                 const QString& bairro, const QString& cidade, const QString& uf, const QString& cep)
{
    return logradouro + QLatin1Char(' ') + numero + QLatin1Char(' ') + complemento + QStringLiteral(" - ") + bairro
        + QStringLiteral(", ") + cidade + QStringLiteral(" / ") + uf + QStringLiteral(" - ") + cep;
}

// The amount as the bar code and the bank files carry it: in whole cents, rounded as they
// round, so that the slip never shows a cent the bank does not collect.
Money EmCentavos(const Money& v)
{
    // Any fraction of a cent is gone before formatting, which leaves the formatter nothing to
    // round its own way.
    return CentsToMoney(ToCents(v));
}

// An unset date prints nothing, never day zero of the date count.
QString Data(const QDate& d)
{
    return d.isValid() ? FormatDate(d) : QString();
}

}  // namespace

// The bank, the beneficiary and the title must all be present, as they are dereferenced at once.
// Some values come in pairs for designs that differ on blanks: for a zero amount "valor" is empty
// while "valorSempre" prints the zero, and without a processing date "dataProcessamento" takes
// today while "dataProcessamentoSempre" stays empty. "beneficiarioCarne" reads
// "beneficiarioEndereco" back from the map, so that entry has to be set first.
SlipValues CalcularValoresBoleto(TZUZuBoleto* boleto, TZUZuTitulo* t)
{
    SlipValues v;
    TZUZuBanco* b = boleto->Banco();
    TZUZuCedente* c = boleto->Cedente();
    const TZUZuSacado& s = t->Sacado;
    // Stores a one-line entry and replaces any earlier one of that name; fields with several lines
    // are written to the map directly.
    auto set = [&v](const char* nome, const QString& texto) { v.campos[QString::fromLatin1(nome)] = QStringList{texto}; };

    // Number 1 with digit 9 gives "001-9"; a check digit of 10 or more does not fit one position
    // and prints as "X".
    const QString codigoBanco = ZeroFill(b->Numero(), 3) + QLatin1Char('-')
        + (b->Digito() >= 10 ? QStringLiteral("X") : QString::number(b->Digito()));
    set("codigoBanco", codigoBanco);
    set("nossoNumero", b->MontarCampoNossoNumero(t));
    set("codigoBeneficiario", b->MontarCampoCodigoCedente(t));
    set("carteira", b->MontarCampoCarteira(t));
    v.codigoBarras = b->MontarCodigoBarras(t);
    // The typed line is derived from the bar code, so the code must be built first.
    v.linhaDigitavel = b->MontarLinhaDigitavel(v.codigoBarras, t);
    set("linhaDigitavel", v.linhaDigitavel);

    const QString prefixo = Prefixo(c->TipoInscricao());
    set("beneficiario", c->Nome + QStringLiteral(" - ") + prefixo + c->CNPJCPF());
    set("beneficiarioEndereco", QStringList{c->Logradouro, c->NumeroRes, c->Complemento, c->Bairro, c->Cidade, c->UF, c->CEP}
                                    .join(QLatin1Char(' ')));
    set("beneficiarioNome", c->Nome);
    set("beneficiarioCnpj", c->CNPJCPF());
    set("beneficiarioEndereco2", c->Logradouro + QLatin1Char(' ') + c->NumeroRes + QStringLiteral(" - ") + c->Complemento
                                     + QLatin1Char(' ') + c->Bairro + QStringLiteral(", ") + c->Cidade
                                     + QStringLiteral(" / ") + c->UF + QStringLiteral(" - ") + c->CEP);
    set("pagadorNome", s.NomeSacado);
    set("pagadorEndereco", Endereco(s.Logradouro, s.Numero, s.Complemento, s.Bairro, s.Cidade, s.UF, s.CEP));
    set("pagadorEnderecoLinha1", s.Logradouro + QLatin1Char(' ') + s.Numero + QLatin1Char(' ') + s.Complemento
                                     + QLatin1Char(' ') + s.Bairro);
    set("pagadorEnderecoLinha2", s.CEP + QLatin1Char(' ') + s.Cidade + QLatin1Char(' ') + s.UF);
    set("pagadorCpfCnpj", s.CNPJCPF);
    set("pagadorComDocumento", s.NomeSacado + QStringLiteral(" - ")
                                   + (s.CNPJCPF.size() > 11 ? QStringLiteral("CNPJ: ") : QStringLiteral("CPF: ")) + s.CNPJCPF);
    set("pagadorCpfCnpjCarne", QStringLiteral("CPF/CNPJ: ") + s.CNPJCPF);
    set("avalistaNome", s.Avalista());

    const TZUZuSacadoAvalista& a = s.SacadoAvalista;
    // The name alone decides whether there is a guarantor; without it the three fields are set
    // empty, even if other guarantor data is filled in.
    if (!a.NomeAvalista.isEmpty()) {
        const QString linha = a.NomeAvalista + QStringLiteral(" - ") + Prefixo(a.Pessoa) + QLatin1Char(' ') + a.CNPJCPF;
        const QString endereco = Endereco(a.Logradouro, a.Numero, a.Complemento, a.Bairro, a.Cidade, a.UF, a.CEP);
        set("avalistaLinha", linha);
        set("avalistaEndereco", endereco);
        set("avalistaUmaLinha", linha + QLatin1Char(' ') + endereco);
    } else {
        set("avalistaLinha", QString());
        set("avalistaEndereco", QString());
        set("avalistaUmaLinha", QString());
    }

    set("vencimento", Data(t->Vencimento()));
    set("vencimentoSempre", Data(t->Vencimento()));
    set("dataDocumento", Data(t->DataDocumento));
    set("numeroDocumento", t->NumeroDocumento);
    set("especieDoc", t->EspecieDoc);
    set("aceite", t->Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N"));
    set("dataProcessamento", FormatDate(t->DataProcessamento.isValid() ? t->DataProcessamento : QDate::currentDate()));
    set("dataProcessamentoSempre", Data(t->DataProcessamento));
    set("valor", t->ValorDocumento > Money() ? FormatNumber2(EmCentavos(t->ValorDocumento)) : QString());
    set("valorSempre", FormatNumber2(EmCentavos(t->ValorDocumento)));
    set("moeda", t->EspecieMod.trimmed().isEmpty() ? QStringLiteral("R$") : t->EspecieMod);
    set("localPagamento", t->LocalPagamento);
    set("parcela", ZeroFill(t->Parcela(), 3) + QStringLiteral(" /"));
    set("totalParcelas", ZeroFill(t->TotalParcelas(), 3));
    set("beneficiarioCarne", QStringLiteral("Beneficiário: ") + c->Nome + QStringLiteral(" - ")
                                 + v.campos.value(QStringLiteral("beneficiarioEndereco")).value(0) + QLatin1Char(' ')
                                 + prefixo + c->CNPJCPF());

    QString carteiraTopo = t->Carteira();
    // Only bank number 1 shows the modality after the portfolio. The conversion to a number drops
    // leading zeros: portfolio "17" with modality "019" prints "17/19".
    if (b->Numero() == 1 && !c->Modalidade.trimmed().isEmpty())
        carteiraTopo += QLatin1Char('/') + QString::number(StrToIntDef(c->Modalidade, 0));
    set("carteiraTopo", carteiraTopo);

    // Works on a copy, so the standard messages put into this list do not pile up in the title's
    // own when it is printed again.
    QStringList instrucoes = t->Mensagem;
    boleto->AdicionarMensagensPadroes(t, instrucoes);
    v.campos[QStringLiteral("instrucoes")] = instrucoes;
    v.campos[QStringLiteral("orientacao")] = b->OrientacoesBanco();
    return v;
}
