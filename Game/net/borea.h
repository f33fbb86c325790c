// Online-service glue calls of the game: stand-in until the glue is built; each call is only logged.
#pragma once

// Closes the routing-server connection.
void boreaCloseRoutingConnection();
