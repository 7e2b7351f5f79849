// A tiny HTTP server on 127.0.0.1 for the probe tests, on a thread of its own so that
// blocking clients on the test thread can talk to it.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Serves canned HTTP replies on a free loopback port, or takes connections and stays silent. The
// constructor binds, listens and starts a thread that runs laco(), which handles one connection at
// a time. Tests set the mode and reply through responder() or calar() and read the last request
// back; that state is shared under m_, while the stop flag and the request counter are atomics.
// laco() copies mode and reply once a request has been read, so a change counts from the next
// request.
class ServidorHttpTeste {
public:
    enum class Modo { Responder, Calar };  // answer, or accept and never answer

    ServidorHttpTeste()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int um = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so several servers can run side by side;
        // getsockname() then tells which one it was.
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { laco(); });
    }
    ~ServidorHttpTeste()
    {
        // The flag must be raised before join(), or laco() would never end. The listener is closed
        // last because the loop still polls it until then.
        parar_ = true;
        thread_.join();
        ::close(fd_);
    }

    // Full answer for every request: status line, headers and body.
    void responder(int status, const QByteArray& corpo, const QByteArray& cabecalhosExtra = {})
    {
        std::lock_guard l(m_);
        modo_ = Modo::Responder;
        // cabecalhosExtra is pasted right after the status line, so a header in it must bring its
        // own "\r\n". A body of "nada" gives Content-Length 4.
        resposta_ = "HTTP/1.1 " + QByteArray::number(status) + " X\r\n" + cabecalhosExtra
                    + "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(corpo.size())
                    + "\r\nConnection: close\r\n\r\n" + corpo;
    }
    void calar()
    {
        std::lock_guard l(m_);
        modo_ = Modo::Calar;
    }

    QString url(const QString& caminho = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(porta_).arg(caminho);
    }
    int porta() const { return porta_; }
    int pedidos() const { return pedidos_; }
    QByteArray ultimoPedido() const
    {
        std::lock_guard l(m_);
        return ultimoPedido_;
    }

    // A loopback port on which nobody listens.
    static int portaFechada()
    {
        // Bound only to obtain a port number, then closed without listen().
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void laco()
    {
        while (!parar_) {
            pollfd p{fd_, POLLIN, 0};
            // The 50 ms limit bounds how long a stop request can go unnoticed.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0)
                continue;
            QByteArray pedido;
            char buf[4096];
            // The blank line may arrive split over two reads, so the search runs over everything
            // received so far.
            while (!pedido.contains("\r\n\r\n") && !parar_) {
                pollfd q{c, POLLIN, 0};
                if (::poll(&q, 1, 50) <= 0)
                    continue;
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                pedido.append(buf, int(n));
            }
            Modo modo;
            QByteArray resposta;
            {
                std::lock_guard l(m_);
                ultimoPedido_ = pedido;
                modo = modo_;
                resposta = resposta_;
            }
            ++pedidos_;
            if (modo == Modo::Calar) {
                while (!parar_) {  // holds the connection open without a word
                    pollfd q{c, POLLIN, 0};
                    if (::poll(&q, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0)
                        break;
                }
            } else {
                if (pedido.startsWith("HEAD ")) {
                    // A HEAD answer carries the headers, Content-Length included, but no body; the
                    // 4 keeps the closing blank line.
                    const qsizetype fim = resposta.indexOf("\r\n\r\n");
                    resposta = resposta.left(fim + 4);
                }
                ::send(c, resposta.constData(), size_t(resposta.size()), MSG_NOSIGNAL);
            }
            ::close(c);
        }
    }

    int fd_ = -1;
    int porta_ = 0;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    mutable std::mutex m_;
    Modo modo_ = Modo::Responder;
    QByteArray resposta_ = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    QByteArray ultimoPedido_;
    std::thread thread_;
};
