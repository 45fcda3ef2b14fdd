/* close-request WINDOW: asks an X window to close the way a window manager does when its
   close box is clicked: a WM_DELETE_WINDOW client message (ICCCM 4.2.8.1), sent only when
   the window lists that protocol in WM_PROTOCOLS. The tests run without a window manager,
   so nothing else would deliver it. Exits 0 once the message has reached the server, 1 when
   the window does not take close requests, 2 on bad usage or no display. */

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

static int TakesCloseRequests(Display* display, Window window, Atom deleteWindow)
{
    Atom* protocols = NULL;
    int count = 0;
    int found = 0;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        for (int i = 0; i < count; i++)
            found |= protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return found;
}

int main(int argc, char** argv)
{
    char* end = NULL;
    Window window = argc == 2 ? (Window)strtoul(argv[1], &end, 0) : 0;
    if (window == 0 || end == NULL || *end != '\0') {
        fprintf(stderr, "usage: close-request WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "close-request: cannot open the display\n");
        return 2;
    }
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!TakesCloseRequests(display, window, deleteWindow)) {
        fprintf(stderr, "close-request: window 0x%lx does not take close requests\n", window);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
