/*
 * Makes one connect-and-ask attempt in which an exception only sets a flag, so that the failure
 * message waits until the proxy and the connection are closed.
 */
#include "app/CheckServerConnection.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "server/AgencyConnection.h"
#include "server/CallWait.h"
#include "server/ServerMethodsClient.h"

#include <exception>
#include <memory>

void CheckServerConnection(const Settings& settings, QWidget* parent)
{
    bool failed = false;
    AgencyConnection connection(settings);
    {
        std::unique_ptr<TsvrmMlocClient> server;
        try {
            bool answered = false;
            {
                // This inner scope ends the busy cursor and the wait before the success message
                // opens.
                BusyCursor busy;
                // Connecting and asking are one wait, with one Cancel.
                const soap::WaitScope wait;
                connection.connect();
                server = std::make_unique<TsvrmMlocClient>(connection);
                answered = server->ServerConnection();
            }
            if (answered)
                Dialogs::information(ServerCheck::kSucceeded, parent);
        } catch (const std::exception&) {
            failed = true;
        }
        // The proxy goes before the connection it runs on.
        server.reset();
    }
    // Reached after a failed attempt too, since the catch above lets the function go on.
    connection.disconnect();
    if (failed)
        Dialogs::information(ServerCheck::kNotResponding, parent);
}
