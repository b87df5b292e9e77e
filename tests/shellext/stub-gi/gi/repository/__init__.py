class _GObjectModule:
    class GObject:
        pass


class _MenuItem:
    def __init__(self, name, label, tip):
        self.name, self.label, self.tip = name, label, tip
        self.handlers = {}

    def connect(self, signal, handler):
        self.handlers[signal] = handler

    def activate(self):
        self.handlers["activate"](self)


class _NautilusModule:
    MenuItem = _MenuItem

    class MenuProvider:
        pass


GObject = _GObjectModule()
Nautilus = _NautilusModule()
