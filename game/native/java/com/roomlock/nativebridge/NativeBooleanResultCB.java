package com.roomlock.nativebridge;

import com.zembra.plugins.callbacks.BooleanResultCB;

// The game's answer object as the plugin sees it: a BooleanResultCB whose answer goes to the
// native side with the id of the request it belongs to. JNI cannot implement a Java interface
// by itself, so this class ships in the app (compiled with the plugin's classes) and the game
// registers nativeOnResult when it first looks the plugin up.
public final class NativeBooleanResultCB implements BooleanResultCB {
    private final long id;

    public NativeBooleanResultCB(long id) {
        this.id = id;
    }

    @Override
    public void OnResult(boolean ret) {
        nativeOnResult(id, ret);
    }

    private static native void nativeOnResult(long id, boolean ret);
}
